#include "PlayerFixture.h"
#include "flow/ArenaFixture.h"
#include "scenarios/RunScenario.h"

#include "core/GameModel.h"
#include "flow/ArenaConsole.h"
#include "player/PracticeDummy.h"
#include "player/StickmanZombieController.h"
#include "platform/console/Console.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneManager.h"

#include <cmath>

namespace {

// The shipped zombie player on a floor at the origin, facing +Z, at half health so that
// healing shows.
class StickmanZombieControllerTest : public sftest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        UseShippedAssets();
        sf::Input::Reset();
        sf::InputBindings::Load("");  // the shipped keys: Left Ctrl and Z fire
        auto* floor = sf::SceneManager::CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<sf::BoxCollider>()->SetSize({200, 1, 200});
        GameModel::StartGame();
        GameModel::PlayerTeam = 0;
        GameModel::DecreaseHealthQuiet(0.5f);
        zombieObject = sf::SceneManager::Instantiate("Game/StickmanZombie", {0, 0, 0});
        ASSERT_NE(zombieObject, nullptr);
        zombie = zombieObject->GetComponent<StickmanControllerZombie>();
        Frames(2);
    }
    void TearDown() override {
        sf::Input::Reset();
        PlayerTest::TearDown();
    }
    PracticeDummy* Dummy(float distance, int team = 2, BloodType blood = BloodType::RedBlood) {
        auto* d = sf::SceneManager::Instantiate("Game/PracticeDummy", {0, 0, distance})->GetComponent<PracticeDummy>();
        d->Team = team;
        d->_bloodType = blood;
        return d;
    }
    // One press of the bite key, held for that long.
    void Bite(float heldSeconds = 0.5f) {
        sf::Input::QueueKey("Left Ctrl", true);
        Frames(int(std::lround(heldSeconds * 60.f)));
        sf::Input::QueueKey("Left Ctrl", false);
        Frames(1);
    }
    static int Impacts() {
        int n = 0;
        for (auto* e : sf::SceneManager::FindObjectsOfType<sf::ParticleEmitter>()) {
            const std::string& name = e->gameObject()->Name();
            n += name == "BloodImpact" || name == "ZombieBloodImpact" || name == "BulletImpact";
        }
        return n;
    }
    void Clear(PracticeDummy* d) {
        sf::SceneManager::Destroy(d->gameObject());
        for (auto* e : sf::SceneManager::FindObjectsOfType<sf::ParticleEmitter>()) sf::SceneManager::Destroy(e->gameObject());
        Frames(1);
    }

    sf::GameObject* zombieObject = nullptr;
    StickmanControllerZombie* zombie = nullptr;
};

TEST_F(StickmanZombieControllerTest, PublishesItselfAsTheZombiePlayerInZombieColours) {
    EXPECT_EQ(GameModel::As<StickmanControllerZombie>(GameModel::PlayerZombie), zombie);
    EXPECT_FALSE(GameModel::Player);
    EXPECT_TRUE(zombieObject->CompareTag("Player"));
    ASSERT_TRUE(zombie->cc);
    EXPECT_TRUE(zombie->cc->IsGrounded());
    EXPECT_NE(zombie->_characterAnimationLegs.Get(), zombie->_characterAnimationTop.Get());
    auto* head = zombieObject->transform().Find("Hips/Spine/Neck/Head/HeadMesh");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->gameObject()->GetComponent<sf::MeshRenderer>()->_material.name, "Team/Zombie");
}

// The reach ends just short of 5 m: inside it the target bleeds and the zombie heals; from 5 m
// on nothing happens, not even an impact.
TEST_F(StickmanZombieControllerTest, BitesReachTargetsCloserThanFiveUnits) {
    for (float distance : {4.9f, 5.f, 7.f}) {
        SCOPED_TRACE(distance);
        const bool reaches = distance < StickmanControllerZombie::BITE_RANGE;
        PracticeDummy* dummy = Dummy(distance);
        Frames(1);
        ASSERT_EQ(zombie->EnemyInFront(), dummy) << "in the line of fire at any of these distances";
        const float health = GameModel::Health();
        Bite();
        EXPECT_EQ(dummy->DamageTaken > 0.f, reaches);
        EXPECT_EQ(dummy->DamageByPlayer, dummy->DamageTaken);
        EXPECT_EQ(Impacts() > 0, reaches);
        EXPECT_EQ(GameModel::Health() > health, reaches);
        Clear(dummy);
    }
}

// Per bite pass (one frame of biting, so that the heal stays under full health): a zombie target takes a third of what a stickman takes, the heal is the same,
// and the impact follows the target's blood.
TEST_F(StickmanZombieControllerTest, ZombieTargetsTakeAThirdAndEveryBiteHealsAlike) {
    struct Case {
        int team;
        BloodType blood;
        const char* impact;  // empty: none
    } cases[] = {{2, BloodType::RedBlood, "BloodImpact"},
                 {0, BloodType::ZombieBlood, "ZombieBloodImpact"},
                 {1, BloodType::None, ""}};
    float damage[3] = {}, heal[3] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        GameModel::DecreaseHealthQuiet(GameModel::Health() - 0.5f);
        PracticeDummy* dummy = Dummy(2.f, c.team, c.blood);
        Frames(30);  // blood sprays are spaced out in time
        Bite(1.f / 60.f);
        EXPECT_EQ(dummy->Hits, 1);
        damage[c.team] = dummy->DamageTaken;
        heal[c.team] = GameModel::Health() - 0.5f;
        int impacts = 0;
        for (auto* e : sf::SceneManager::FindObjectsOfType<sf::ParticleEmitter>()) impacts += e->gameObject()->Name() == c.impact;
        EXPECT_EQ(impacts > 0, std::string(c.impact) != "");
        EXPECT_EQ(Impacts() > 0, std::string(c.impact) != "") << "no other kind of impact either";
        Clear(dummy);
    }
    ASSERT_GT(damage[0], 0.f);
    EXPECT_NEAR(damage[2], 3.f * damage[0], 1e-5f);
    EXPECT_NEAR(damage[1], damage[2], 1e-5f);
    // 10 health per second of bites: the heal is a third of a stickman's damage.
    EXPECT_NEAR(heal[2], damage[2] / 3.f, 1e-5f);
    EXPECT_NEAR(heal[0], heal[2], 1e-5f);
    EXPECT_NEAR(heal[1], heal[2], 1e-5f);
}

// One press bites for 0.32 s however long it is held; the next press bites again.
TEST_F(StickmanZombieControllerTest, AHeldButtonBitesOnlyOncePerPress) {
    PracticeDummy* dummy = Dummy(2.f, 0);
    Frames(1);
    sf::Input::QueueKey("Left Ctrl", true);
    Frames(24);  // 0.4 s
    EXPECT_FALSE(zombie->IsShooting());
    const int hits = dummy->Hits;
    // At 60 frames a second every other frame passes the 0.03 s gate.
    EXPECT_NEAR(hits, 10, 1);
    Frames(60);
    EXPECT_EQ(dummy->Hits, hits) << "still held, but the bite is over";
    sf::Input::QueueKey("Left Ctrl", false);
    Frames(1);
    Bite(0.1f);
    EXPECT_GT(dummy->Hits, hits);
}

// The clip rules of the two players: a standing bite shows on both; turning on the spot keeps
// what was showing; starting to run during a bite keeps the legs' bite for one frame.
TEST_F(StickmanZombieControllerTest, ClipsFollowBitingRunningAndStanding) {
    EXPECT_EQ(zombie->TopClip(), "Idle");
    EXPECT_EQ(zombie->LegsClip(), "Idle");

    sf::Input::QueueAxis("Horizontal", 1.f);
    Frames(3);
    EXPECT_EQ(zombie->TopClip(), "Idle") << "turning on the spot";
    sf::Input::QueueAxis("Horizontal", 0.f);

    sf::Input::QueueKey("Z", true);
    Frames(1);
    EXPECT_EQ(zombie->TopClip(), "Shoot");
    EXPECT_EQ(zombie->LegsClip(), "Shoot");
    EXPECT_TRUE(zombie->_characterAnimationLegs->IsPlaying("Shoot"));

    sf::Input::QueueAxis("Vertical", 1.f);
    Frames(1);
    EXPECT_EQ(zombie->LegsClip(), "Shoot") << "the bite survives the first frame of running";
    EXPECT_EQ(zombie->TopClip(), "Shoot");
    Frames(1);
    EXPECT_EQ(zombie->LegsClip(), "Run");
    EXPECT_EQ(zombie->TopClip(), "Shoot") << "running never cuts a bite short";

    sf::Input::QueueKey("Z", false);
    Frames(40);  // the bite clip (0.5 s) has ended
    EXPECT_EQ(zombie->TopClip(), "Run");
    sf::Input::QueueAxis("Vertical", 0.f);
    Frames(1);
    EXPECT_EQ(zombie->TopClip(), "Idle");
    EXPECT_EQ(zombie->LegsClip(), "Idle");
    EXPECT_FALSE(zombie->IsRunning());
}

// In the arena with no NPCs and no kills the zombie wastes away silently to 0.3 in about 70 s
// after its 3 s of grace, then every frame hurts until it falls as a zombie ragdoll.
class ZombieArena : public sftest::ShippedScenesTest {};

int g_damageFrames = 0;
void CountDamage(bool) { ++g_damageFrames; }
int g_gameOvers = 0;
void CountGameOver() { ++g_gameOvers; }

TEST_F(ZombieArena, DecayWastesAZombieWithoutKillsAndItDiesIntoTheZombieRagdoll) {
    ArenaConsole::Install();
    sf::Console::Execute("nospawn");
    GameModel::PlayerTeam = 0;
    g_damageFrames = g_gameOvers = 0;
    GameModel::OnGetDamage.Add(&CountDamage);
    GameModel::OnGameOver.Add(&CountGameOver);
    Open("Survival");
    ASSERT_TRUE(GameModel::PlayerZombie);
    Seconds(72.5f);
    EXPECT_NEAR(GameModel::Health(), 0.3f, 0.01f);
    EXPECT_EQ(g_damageFrames, 0) << "above 0.3 the decay is silent";

    int frames = 0;
    while (GameModel::PlayerZombie && frames < 40 * 60) Frames(1), ++frames;
    EXPECT_NEAR(frames / 60.f, 30.5f, 1.f) << "0.3 at 0.01 a second";
    EXPECT_FALSE(GameModel::PlayerZombie);
    EXPECT_GT(g_damageFrames, 0);
    EXPECT_EQ(g_gameOvers, 1);
    EXPECT_EQ(LogCount(") Died"), 1);
    EXPECT_NE(sf::GameObject::Find("RagdollZombie"), nullptr);
    EXPECT_EQ(sf::GameObject::FindWithTag("Player"), nullptr);
    GameModel::OnGetDamage.Remove(&CountDamage);
    GameModel::OnGameOver.Remove(&CountGameOver);
}

// The bot plays the zombie through the HUD's fire button and kills NPCs by biting them.
TEST(ZombieBotScenario, TheBotBitesNpcsToDeath) {
    auto r = sftest::RunStickfront({"--headless", "--scene", "Survival", "--team", "0", "--bot", "--seconds", "120",
                                    "--seed", "7", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.output;
    int kills = 0;
    for (auto& e : sftest::OfType(r.trace, "event")) kills += e["name"] == "OnKillEnemy";
    EXPECT_GT(kills, 0) << "the zombie has no weapon, so every kill is a bite";
}

// A zombie's first mission asks for zombies of a kind, which are of its own team: the bot hunts
// those down too, so a zombie can win missions.
TEST(ZombieBotScenario, TheBotBitesFellowZombiesTheMissionAsksFor) {
    auto r = sftest::RunStickfront({"--headless", "--scene", "Survival", "--team", "0", "--bot", "--seconds", "40",
                                    "--seed", "30", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.output;
    bool won = false;
    for (auto& e : sftest::OfType(r.trace, "scene")) won = won || e["name"] == "TeamVictory";
    EXPECT_TRUE(won) << "the first mission (two raptors) is won within 40 s";
}

}  // namespace
