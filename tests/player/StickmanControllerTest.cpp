#include "PlayerFixture.h"
#include "scenarios/RunScenario.h"

#include "core/GameModel.h"
#include "player/PracticeDummy.h"
#include "player/StickmanController.h"
#include "player/TeamMaterialSetter.h"
#include "ui/GameUIView.h"
#include "platform/device/Device.h"
#include "platform/gui/PointerHandlers.h"
#include "platform/gui/Slider.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <fstream>

namespace {

// The shipped player on a floor, facing +Z, with the match state of a fresh life.
class StickmanControllerTest : public sftest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        UseShippedAssets();
        sf::Input::Reset();
        sf::InputBindings::Load("");  // the shipped keys: Left Ctrl and Z fire
        Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
        GameModel::StartGame();
        GameModel::PlayerTeam = 2;
        if (WithHud()) {
            ASSERT_NE(sf::SceneManager::Instantiate("UI/SurvivalHUD"), nullptr);
            Frames(1);
        }
        playerObject = sf::SceneManager::Instantiate("Game/Stickman", {0, 0, 0});
        ASSERT_NE(playerObject, nullptr);
        player = playerObject->GetComponent<StickmanController>();
        Frames(2);  // started and standing on the floor
    }
    void TearDown() override {
        sf::Input::Reset();
        sf::Device::SetDevelopmentRun(false);
        PlayerTest::TearDown();
    }
    virtual bool WithHud() const { return false; }
    sf::GameObject* Box(const std::string& name, glm::vec3 centre, glm::vec3 size, int layer = 0) {
        auto* go = sf::SceneManager::CreateGameObject(name);
        go->transform().SetPosition(centre);
        go->SetLayer(layer);
        go->AddComponent<sf::BoxCollider>()->SetSize(size);
        return go;
    }
    PracticeDummy* Dummy(glm::vec3 at, int team = 2) {
        auto* go = sf::SceneManager::Instantiate("Game/PracticeDummy", at);
        auto* d = go->GetComponent<PracticeDummy>();
        d->Team = team;
        return d;
    }
    void Hold(WeaponTypes weapon) {
        GameModel::CollectWeaponInvoke(weapon);
        GameModel::ActiveWeapon = weapon;
        sf::Input::QueueKey("Left Ctrl", true);
    }
    void Release() { sf::Input::QueueKey("Left Ctrl", false); }
    void Seconds(float s) { Frames(int(std::lround(s * 60.f))); }
    static std::vector<sf::GameObject*> Named(const std::string& name) {
        std::vector<sf::GameObject*> out;
        for (auto* e : sf::SceneManager::FindObjectsOfType<sf::ParticleEmitter>())
            if (e->gameObject()->Name() == name) out.push_back(e->gameObject());
        return out;
    }

    sf::GameObject* playerObject = nullptr;
    StickmanController* player = nullptr;
};

TEST_F(StickmanControllerTest, PublishesItselfAndStandsOnTheGround) {
    EXPECT_EQ(StickmanController::Instance.Get(), player);
    EXPECT_EQ(GameModel::As<StickmanController>(GameModel::Player), player);
    EXPECT_EQ(GameModel::FrontPoint.Get(), playerObject->transform().Find("FrontPoint")->gameObject());
    ASSERT_TRUE(player->cc);
    EXPECT_TRUE(player->cc->IsGrounded());
    EXPECT_NEAR(playerObject->transform().Position().y, 0.f, 0.05f);
}

// One second of stream fire at a dummy 10 m ahead: zombies take a third of what stickmen take,
// and every pass charges the weapon's damage per second times the frame time.
TEST_F(StickmanControllerTest, LineOfFireDamagesTripleAgainstTeamsOneAndTwo) {
    const float damagePerSecond = WeaponsModel::WeaponsDamageDict[WeaponTypes::MachineGun];
    float taken[3] = {};
    for (int team : {0, 1, 2}) {
        SCOPED_TRACE(team);
        PracticeDummy* dummy = Dummy({0, 0, 10}, team);
        Hold(WeaponTypes::MachineGun);
        Seconds(1.f);
        Release();
        Frames(1);
        taken[team] = dummy->DamageTaken;
        EXPECT_FLOAT_EQ(dummy->DamageByPlayer, dummy->DamageTaken);
        // At 60 frames a second every other frame passes the 0.03 s gate.
        EXPECT_NEAR(dummy->Hits, 30, 1);
        sf::SceneManager::Destroy(dummy->gameObject());
        Frames(1);
    }
    EXPECT_NEAR(taken[0], damagePerSecond * 30.f / 60.f, damagePerSecond / 60.f);
    EXPECT_FLOAT_EQ(taken[1], 3.f * taken[0]);
    EXPECT_FLOAT_EQ(taken[2], 3.f * taken[0]);
}

// A wall hides the target at the heights it covers; a ray above a low wall still finds it.
TEST_F(StickmanControllerTest, AWallHidesTheTargetOnlyWhereItCoversIt) {
    struct Case {
        float wallHeight;
        bool hit;
    } cases[] = {{3.f, false}, {0.6f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wallHeight);
        auto* wall = Box("Wall", {0, c.wallHeight / 2, 5}, {4, c.wallHeight, 0.4f});
        PracticeDummy* dummy = Dummy({0, 0, 10});
        Frames(1);
        EXPECT_EQ(player->EnemyInFront() == dummy, c.hit);
        Hold(WeaponTypes::M16);
        Seconds(0.5f);
        Release();
        Frames(1);
        EXPECT_EQ(dummy->DamageTaken > 0.f, c.hit);
        sf::SceneManager::Destroy(wall);
        sf::SceneManager::Destroy(dummy->gameObject());
        Frames(1);
    }
}

// A collider tagged as a hit zone on a child damages the NPC above it; a disabled NPC is no
// target, so its zone takes a bullet impact like a wall.
TEST_F(StickmanControllerTest, HitZonesLeadToTheirNpcUnlessItIsDisabled) {
    auto* npc = sf::SceneManager::CreateGameObject("Npc");
    npc->transform().SetPosition({0, 0, 8});
    auto* dummy = npc->AddComponent<PracticeDummy>();
    auto* chest = sf::SceneManager::CreateGameObject("Chest", &npc->transform());
    chest->SetTag("EnemyHitZone");
    chest->transform().SetLocalPosition({0, 0.65f, 0});
    chest->AddComponent<sf::BoxCollider>()->SetSize({0.5f, 1.3f, 0.3f});
    Frames(1);
    EXPECT_EQ(player->EnemyInFront(), dummy);

    dummy->SetEnabled(false);
    EXPECT_EQ(player->EnemyInFront(), nullptr);
    Hold(WeaponTypes::Ak47);
    Seconds(0.1f);
    Release();
    Frames(1);
    EXPECT_EQ(dummy->DamageTaken, 0.f);
    EXPECT_FALSE(Named("BulletImpact").empty());
}

// A miss leaves a bullet impact on what the shot met, turned to face the shooter; objects on
// the no-impact layer take none.
TEST_F(StickmanControllerTest, AMissLeavesAnImpactFacingTheShooterExceptOnTheNoImpactLayer) {
    for (int layer : {0, StickmanController::NO_IMPACT_LAYER}) {
        SCOPED_TRACE(layer);
        auto* wall = Box("Wall", {0, 1.5f, 10}, {6, 3, 1}, layer);
        Hold(WeaponTypes::Uzi);
        Seconds(0.1f);
        Release();
        Frames(1);
        auto impacts = Named("BulletImpact");
        if (layer == StickmanController::NO_IMPACT_LAYER) {
            EXPECT_TRUE(impacts.empty());
        } else {
            ASSERT_FALSE(impacts.empty());
            const sf::Transform& t = impacts[0]->transform();
            EXPECT_NEAR(t.Position().z, 9.5f, 0.05f);  // the wall's near face
            EXPECT_NEAR(glm::dot(t.Forward(), playerObject->transform().Forward()), -1.f, 1e-4f);
        }
        sf::SceneManager::Destroy(wall);
        for (auto* i : impacts) sf::SceneManager::Destroy(i);
        Frames(1);
    }
}

TEST_F(StickmanControllerTest, AHeldAk47RunsDryInFiveSecondsAndThePistolFiresOnUntilRelease) {
    Hold(WeaponTypes::Ak47);
    ASSERT_EQ(GameModel::Ammo, 300.f);
    const float food = GameModel::Food();
    int frames = 0;
    while (GameModel::ActiveWeapon == WeaponTypes::Ak47 && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.f, 5.f, 2.f / 60.f);
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Pistol1);
    EXPECT_EQ(GameModel::Ammo, 0.f) << "no negative rounds";
    EXPECT_NEAR(GameModel::Food(), food - 0.002f * 5.f, 1e-4f);
    Seconds(1.f);
    EXPECT_TRUE(player->IsShooting()) << "the fall-back pistol keeps firing while held";
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Pistol1);
    Release();
    Frames(1);
    EXPECT_FALSE(player->IsShooting());
}

// How long one held press fires: nothing without a weapon, one 0.2 s shot for pistols and
// rifles, the whole hold for stream weapons. Pistols spend neither rounds nor food.
TEST_F(StickmanControllerTest, APressFiresAccordingToTheWeaponsCategory) {
    struct Case {
        WeaponTypes weapon;
        bool firingAt015, firingAt030;
        bool spends;
    } cases[] = {{WeaponTypes::None, false, false, false},
                 {WeaponTypes::Pistol1, true, false, false},
                 {WeaponTypes::Shotgun, true, false, true},
                 {WeaponTypes::MachineGun, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(sf::EnumToString(c.weapon));
        PracticeDummy* dummy = Dummy({0, 0, 6});
        Hold(c.weapon);
        const float ammo = GameModel::Ammo, food = GameModel::Food();
        Seconds(0.15f);
        EXPECT_EQ(player->IsShooting(), c.firingAt015);
        Seconds(0.15f);
        EXPECT_EQ(player->IsShooting(), c.firingAt030);
        EXPECT_EQ(GameModel::Ammo < ammo, c.spends);
        EXPECT_EQ(GameModel::Food() < food, c.spends);
        EXPECT_EQ(dummy->DamageTaken > 0.f, c.weapon != WeaponTypes::None);
        Release();
        Frames(1);
        sf::SceneManager::Destroy(dummy->gameObject());
        Frames(1);
    }
}

// A single shot ends itself 0.2 s after its press; a press made before then starts a shot of
// its own that the earlier end must not cut short, whether a rifle's or a machine gun's taken
// in between.
TEST_F(StickmanControllerTest, AnEarlierShotsEndLeavesTheNextPressFiring) {
    for (WeaponTypes next : {WeaponTypes::Shotgun, WeaponTypes::MachineGun}) {
        SCOPED_TRACE(sf::EnumToString(next));
        Hold(WeaponTypes::Shotgun);
        Seconds(0.1f);
        Release();
        Frames(1);
        Hold(next);
        Seconds(0.15f);  // past the end of the first shot
        EXPECT_TRUE(player->IsShooting());
        Release();
        Seconds(0.5f);
    }
}

TEST_F(StickmanControllerTest, DeathBelowZeroLeavesATeamColouredRagdollAndEndsTheGameOnce) {
    static int gameOvers;
    gameOvers = 0;
    GameModel::OnGameOver.Add(+[] { ++gameOvers; });
    sf::Ref<sf::GameObject> ref(playerObject);

    GameModel::DecreaseHealthByAttack(1.f);  // exactly 0 is still alive
    Frames(1);
    EXPECT_TRUE(ref);
    sf::Device::SetDevelopmentRun(true);
    GameModel::GodMode = true;
    GameModel::DecreaseHealthByAttack(0.5f);
    Frames(1);
    EXPECT_TRUE(ref) << "god mode in a development run";
    GameModel::GodMode = false;

    GameModel::DecreaseHealthByAttack(0.01f);
    GameModel::DecreaseHealthByStarvation(0.01f);  // a second blow in the same frame
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(GameModel::Player);
    EXPECT_FALSE(StickmanController::Instance);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(gameOvers, 1);

    std::vector<sf::GameObject*> ragdolls;
    for (auto* s : sf::SceneManager::FindObjectsOfType<TeamMaterialSetter>())
        if (s->gameObject()->Name() == "Ragdoll") ragdolls.push_back(s->gameObject());
    ASSERT_EQ(ragdolls.size(), 1u);
    auto* setter = ragdolls[0]->GetComponent<TeamMaterialSetter>();
    ASSERT_FALSE(setter->_renderers.empty());
    EXPECT_EQ(setter->_renderers[0]->MaterialName(), "Team/Red");
    auto* camera = sf::SceneManager::FindObjectOfType<sf::Camera>();
    ASSERT_NE(camera, nullptr) << "the view stays in the scene";
    EXPECT_EQ(camera->gameObject()->Parent(), nullptr);
    GameModel::OnGameOver.Clear();
}

TEST_F(StickmanControllerTest, TheStartWeaponIsRolledTwiceAndTheSecondStays) {
    static std::vector<WeaponTypes> collected;
    collected.clear();
    GameModel::OnCollectWeapon.Add(+[](WeaponTypes w) { collected.push_back(w); });
    player->TryAddStartWeapon();
    ASSERT_EQ(collected.size(), 1u);
    Seconds(0.05f);
    EXPECT_EQ(collected.size(), 1u);
    Seconds(0.1f);
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(GameModel::ActiveWeapon, collected[1]);
    for (int i = 0; i < 200; ++i) {
        player->AddStartWeapon();
        EXPECT_NE(GameModel::ActiveWeapon, WeaponTypes::None);
        EXPECT_NE(GameModel::ActiveWeapon, WeaponTypes::Sniper);
    }
    GameModel::OnCollectWeapon.Clear();
}

TEST_F(StickmanControllerTest, SwipesTurnBy300DegreesAcrossTheScreenAndWaitForTheStick) {
    const float width = float(sf::Input::ScreenWidth());
    auto yaw = [&] { return playerObject->transform().EulerAngles().y; };
    sf::Input::QueuePointerMove({0.30f * width, 500});
    Frames(1);
    player->OnBeginPressLR();
    sf::Input::QueuePointerMove({0.35f * width, 500});
    Frames(1);
    EXPECT_NEAR(yaw(), 15.f, 0.01f);
    player->OnEndPressLR();
    sf::Input::QueueAxis("Horizontal", 1.f);
    Frames(30);
    EXPECT_NEAR(yaw(), 15.f, 0.01f) << "no stick turning before the pointer is released";
    sf::Input::QueueMouseButton(0, true);
    sf::Input::QueueMouseButton(0, false);
    Frames(30);
    EXPECT_NEAR(yaw(), 15.f + 60.f, 2.1f) << "120 degrees a second once released";

    player->OnBeginPressLR();  // the stick is deflected: no swipe
    EXPECT_FALSE(player->_pressLR);
}

// The swipe follows the first finger on the left half of the screen, else the mouse.
TEST_F(StickmanControllerTest, TheSwipeFingerIsTheFirstOnTheLeftHalf) {
    const float w = float(sf::Input::ScreenWidth());
    sf::Input::QueuePointerMove({0.9f * w, 100});
    Frames(1);
    EXPECT_NEAR(player->GetFingerXForLR(), 0.9f, 1e-5f) << "no touch: the mouse";
    sf::Input::QueueTouch(1, {0.8f * w, 500}, sf::TouchPhase::Began);
    Frames(1);
    EXPECT_NEAR(player->GetFingerXForLR(), 0.8f, 1e-5f) << "the pointer follows the first finger";
    sf::Input::QueueTouch(2, {0.3f * w, 500}, sf::TouchPhase::Began);
    sf::Input::QueueTouch(3, {0.1f * w, 500}, sf::TouchPhase::Began);
    Frames(1);
    EXPECT_NEAR(player->GetFingerXForLR(), 0.3f, 1e-5f);
}

TEST_F(StickmanControllerTest, WalksAlongItsFacingWithTheVerticalAxis) {
    player->OnRotate180();
    sf::Input::QueueAxis("Vertical", 1.f);
    Seconds(1.f);
    const glm::vec3 p = playerObject->transform().Position();
    EXPECT_NEAR(p.z, -player->_walkSpeed, 0.1f);
    EXPECT_NEAR(p.x, 0.f, 0.01f);
    EXPECT_NEAR(player->cc->Velocity().z, -player->_walkSpeed, 0.1f);
    EXPECT_TRUE(player->IsRunning());
}

// The same player under the arena HUD, which it hooks itself to at start.
class StickmanControllerHudTest : public StickmanControllerTest {
protected:
    bool WithHud() const override { return true; }
    static void Down(const sf::Ref<sf::GameObject>& control) { sf::PointerHandlers::Of(*control).OnPointerDown({}); }
    static void Up(const sf::Ref<sf::GameObject>& control) { sf::PointerHandlers::Of(*control).OnPointerUp({}); }
};

TEST_F(StickmanControllerHudTest, TheHudsControlsFireAndTurnAndADryWeaponHidesTheAmmoBar) {
    GameUIView* hud = GameUIView::Instance.Get();
    ASSERT_NE(hud, nullptr);
    auto yaw = [&] { return playerObject->transform().EulerAngles().y; };

    Down(hud->ButtonTurnGO);
    EXPECT_NEAR(std::fabs(yaw()), 180.f, 0.01f);
    Down(hud->SliderLR);
    EXPECT_TRUE(player->_pressLR);
    Up(hud->SliderLR);
    EXPECT_FALSE(player->_pressLR);
    EXPECT_TRUE(player->needMouseUp);

    GameModel::CollectWeaponInvoke(WeaponTypes::Uzi);
    GameModel::ActiveWeapon = WeaponTypes::Uzi;
    ASSERT_TRUE(hud->_ammoBar->gameObject()->ActiveSelf());
    Down(hud->ButtonShootGO);
    EXPECT_TRUE(player->IsShooting());
    Seconds(4.3f);  // 250 rounds at 60 a second
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Pistol1);
    EXPECT_FALSE(hud->_ammoBar->gameObject()->ActiveSelf());
    Up(hud->ButtonShootGO);
    EXPECT_FALSE(player->IsShooting());
}

// The whole game: the arena rolls a start weapon for the player, and the HUD's fire button
// held from 1 s empties it at 60 rounds a second, after which the player holds the pistol.
// An Ak47 is given through the console at 0.5 s, as a pickup would, so the roll's luck does not
// decide what is tested.
TEST(StickmanControllerScenario, TheFireButtonEmptiesTheStartWeaponInTheArena) {
    std::string dir = sftest::FreshDir("player");
    std::ofstream(dir + "/input.json") << R"([{"t": 0.5, "exec": "give Ak47"}, {"t": 1.0, "press": "ButtonShoot"}, {"t": 9.0, "release": "ButtonShoot"}])";
    auto r = sftest::RunStickfront({"--headless", "--scene", "Survival", "--seconds", "10", "--seed", "1", "--quiet",
                                    "--exec", "nospawn", "--script", dir + "/input.json", "--trace-every", "0.1"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string weapon;
    for (auto& e : sftest::OfType(r.trace, "event"))
        if (e["name"] == "OnCollectWeapon" && e["clock"].get<double>() < 1.0) weapon = e["weaponType"];
    WeaponsModel::Init();
    WeaponTypes w{};
    ASSERT_TRUE(sf::EnumFromString(weapon, w)) << weapon;
    if (w == WeaponTypes::Pistol1 || w == WeaponTypes::Pistol2) GTEST_SKIP() << "the seed rolled a pistol";
    const double dry = 1.0 + WeaponsModel::WeaponsMaxAmmoDict[w] / 60.0;
    double switched = -1;
    for (auto& s : sftest::OfType(r.trace, "state"))
        if (switched < 0 && s["model"]["ActiveWeapon"] == "Pistol1") switched = s["clock"].get<double>();
    EXPECT_NEAR(switched, dry, 0.15) << weapon;
    EXPECT_EQ(sftest::OfType(r.trace, "state").back()["model"]["Ammo"], 0.0);
}

}  // namespace
