// The zombie stickman: its removal far from the player, the delayed bite and its sound, the
// choice after a swing between swinging again and wandering off, whom it takes as a target, the
// kill bookkeeping of its death (the lifetime zombie count, the events, the dinosaur variant's
// mission kind) and its fights with armed NPCs.
//
// Most cases run without walkable ground: the agent is then off the navmesh, so the zombie stays
// exactly where it was put and distances are the ones the case sets.

#include "NpcFixture.h"

#include "npc/EnemyStickmanMelee.h"
#include "npc/EnemyStickmanZombie.h"
#include "world/DestroyAfterTime.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavAgent.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> events;
void OnKillEnemy() { events.push_back("OnKillEnemy"); }
void OnKillZombie() { events.push_back("OnKillZombie"); }
void OnKillStickman() { events.push_back("OnKillStickman"); }

class EnemyStickmanZombieTest : public sftest::NpcTest {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        events.clear();
        GameModel::OnKillEnemy.Add(&OnKillEnemy);
        GameModel::OnKillZombie.Add(&OnKillZombie);
        GameModel::OnKillStickman.Add(&OnKillStickman);
    }
    void TearDown() override {
        GameModel::OnKillEnemy.Remove(&OnKillEnemy);
        GameModel::OnKillZombie.Remove(&OnKillZombie);
        GameModel::OnKillStickman.Remove(&OnKillStickman);
        NpcTest::TearDown();
    }

    /// The shipped zombie at `at`, started and initialised.
    EnemyStickmanZombie* Zombie(glm::vec3 at) {
        auto* go = sf::SceneManager::Instantiate("Game/EnemyZombie", at);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        Frames(2);
        return go->GetComponent<EnemyStickmanZombie>();
    }
    /// The shipped melee stickman (team 2) at `at`: a hostile NPC that stays put without a player.
    EnemyStickmanMelee* Melee(glm::vec3 at) {
        auto* go = sf::SceneManager::Instantiate("Game/EnemyMelee", at);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        Frames(2);
        return go->GetComponent<EnemyStickmanMelee>();
    }
    /// The stand-in zombie player: a character mover at `at`, on the zombie team.
    sf::CharacterMover* ZombiePlayer(glm::vec3 at) {
        GameModel::PlayerTeam = 0;
        auto* go = sf::SceneManager::CreateGameObject("PlayerZombie");
        go->transform().SetPosition(at);
        auto* mover = go->AddComponent<sf::CharacterMover>();
        GameModel::PlayerZombie = mover;
        return mover;
    }
    /// Still in the scene and not on its way out.
    static bool Alive(const sf::Ref<EnemyStickmanZombie>& z) { return z && !z->gameObject()->IsDestroyRequested(); }
};

// ---- removal far from the player ----

struct FarCase {
    const char* name;
    bool stickman, zombiePlayer;
    float distance;
    bool removed;
};

class ZombieFarAwayTest : public EnemyStickmanZombieTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(ZombieFarAwayTest, PastTwoHundredItIsRemovedAsAKillWithoutACorpse) {
    const FarCase& c = GetParam();
    // Close at first, so it starts and settles in as usual.
    sf::CharacterMover* player = c.stickman ? Player({0, 0, 20}) : nullptr;
    sf::CharacterMover* zombiePlayer = c.zombiePlayer ? ZombiePlayer({0, 0, -20}) : nullptr;
    if (c.stickman) GameModel::PlayerTeam = 1;
    EnemyStickmanZombie* zombie = Zombie({0, 0, 0});
    ASSERT_NE(zombie, nullptr);
    ASSERT_EQ(GameModel::EnemiesList.size(), 1u);
    const int kills = GameModel::Kills, zombiesKilled = GameModel::ZombiesKilled();

    if (player) player->transform().SetPosition({0, 0, c.distance});
    if (zombiePlayer) zombiePlayer->transform().SetPosition({0, 0, -c.distance});
    ASSERT_EQ(zombie->transform().Position(), glm::vec3(0.f));
    Seconds(11.1f);  // the check repeats every 10 to 11 s

    const bool gone = sf::SceneManager::FindObjectsOfType<EnemyStickmanZombie>().empty();
    if (!gone) {
        EXPECT_EQ(zombie->transform().Position(), glm::vec3(0.f)) << "the distance the case set held";
    }
    EXPECT_EQ(gone, c.removed);
    EXPECT_EQ(GameModel::EnemiesList.empty(), c.removed);
    EXPECT_EQ(GameModel::Kills - kills, c.removed ? 1 : 0) << "once, however many players are far";
    EXPECT_EQ(events, c.removed ? std::vector<std::string>{"OnKillEnemy"} : std::vector<std::string>{});
    EXPECT_EQ(GameModel::ZombiesKilled(), zombiesKilled) << "only the player's kills are zombie kills";
    EXPECT_EQ(sf::GameObject::Find("RagdollZombieNpc"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZombieFarAwayTest,
                         ::testing::Values(FarCase{"JustPast", true, false, 200.01f, true},
                                           FarCase{"Exactly", true, false, 200.f, false},
                                           FarCase{"Near", true, false, 150.f, false},
                                           FarCase{"ZombiePlayerJustPast", false, true, 200.01f, true},
                                           FarCase{"ZombiePlayerExactly", false, true, 200.f, false},
                                           FarCase{"BothPlayersPast", true, true, 250.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the bite ----

struct BiteCase {
    const char* name;
    bool npcTarget;      ///< a hostile NPC instead of the player
    float distanceAtBite;
    bool lands;
};

class ZombieBiteTest : public EnemyStickmanZombieTest, public ::testing::WithParamInterface<BiteCase> {};

TEST_P(ZombieBiteTest, TheBiteLandsWithinTwoAndIsHeardEitherWay) {
    const BiteCase& c = GetParam();
    sf::CharacterMover* player = nullptr;
    EnemyStickmanMelee* victim = nullptr;
    sf::GameObject* target = nullptr;
    if (c.npcTarget) {
        // Without any player it looks for a hostile NPC every idle frame.
        victim = Melee({0, 0, 3});
        ASSERT_NE(victim, nullptr);
        target = victim->gameObject();
    } else {
        player = Player({0, 0, 3});
        target = player->gameObject();
    }
    EnemyStickmanZombie* zombie = Zombie({0, 0, 0});
    ASSERT_NE(zombie, nullptr);
    // Within the attack distance: the next frames turn into a swing.
    Frames(3);
    ASSERT_EQ(zombie->StateName(), "Attack");
    ASSERT_EQ(zombie->Target(), target);
    ASSERT_EQ(zombie->TargetIsPlayer(), !c.npcTarget);
    const float playerHealth = GameModel::Health();
    const float victimHealth = victim ? victim->Health() : 0.f;

    // Before the bite the target steps back (or not).
    target->transform().SetPosition({0, 0, c.distanceAtBite});
    Seconds(0.25f);

    EXPECT_EQ(zombie->LastImpactTime() > 0.f, c.lands);
    EXPECT_EQ(sf::GameObject::Find("BloodImpact") != nullptr, c.lands);
    if (c.npcTarget) {
        EXPECT_EQ(victim->Health() < victimHealth, c.lands);
        EXPECT_EQ(GameModel::Health(), playerHealth);
    } else {
        EXPECT_EQ(GameModel::Health() < playerHealth, c.lands);
    }
    ASSERT_NE(zombie->_audioSourceAttack.Get(), nullptr);
    EXPECT_TRUE(zombie->_audioSourceAttack->IsPlaying()) << "the swing is heard whether or not it lands";
}

INSTANTIATE_TEST_SUITE_P(Cases, ZombieBiteTest,
                         ::testing::Values(BiteCase{"PlayerAtTwo", false, 2.f, true},
                                           BiteCase{"PlayerPastTwo", false, 2.05f, false},
                                           BiteCase{"NpcAtTwo", true, 2.f, true},
                                           BiteCase{"NpcPastTwo", true, 2.05f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyStickmanZombieTest, ASoundStillPlayingIsNotStartedAgain) {
    Player({0, 0, 1});
    EnemyStickmanZombie* zombie = Zombie({0, 0, 0});
    ASSERT_NE(zombie, nullptr);
    sf::AudioSource* voice = zombie->_audioSourceAttack.Get();
    ASSERT_NE(voice, nullptr);
    zombie->TryCauseDamageFromAttack();
    ASSERT_TRUE(voice->IsPlaying());
    const sf::AudioClip* clip = voice->Clip();
    Frames(6);
    const float into = voice->Time();
    ASSERT_GT(into, 0.f);
    for (int i = 0; i < 5; ++i) zombie->TryCauseDamageFromAttack();
    EXPECT_EQ(voice->Clip(), clip);
    EXPECT_GE(voice->Time(), into);
}

// ---- after a swing ----

struct SwingEndCase {
    const char* name;
    bool flankDrawn;     ///< a flank point has been drawn since it started
    glm::vec3 flankPos;  ///< from the zombie, whose target stands 1 ahead of it
    bool coinHeads;      ///< the draw after the swing is above 0.5
    const char* next;
};

class ZombieSwingEndTest : public EnemyStickmanZombieTest, public ::testing::WithParamInterface<SwingEndCase> {};

TEST_P(ZombieSwingEndTest, ItSwingsAgainOnlyNearThePointItWalksToAndOnATossElseWandersOff) {
    const SwingEndCase& c = GetParam();
    // Well away from the world origin, where an undrawn flank point lies.
    const glm::vec3 at{20, 0, 20};
    Player(at + glm::vec3(0, 0, 1));
    EnemyStickmanZombie* zombie = Zombie(at);
    ASSERT_NE(zombie, nullptr);
    if (c.flankDrawn) {
        zombie->NewFlank();
        zombie->_flankPos = at + c.flankPos;
    }
    zombie->StartAttack();
    ASSERT_NE(zombie->_characterAnimation.Get(), nullptr);
    zombie->_characterAnimation->Stop();  // the swing's clip has ended

    sf::Random::Seed(sftest::SeedWhereFirstValue([&](float r) { return (r > 0.5f) == c.coinHeads; }));
    zombie->ActionAttack();
    EXPECT_EQ(zombie->StateName(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZombieSwingEndTest,
    ::testing::Values(SwingEndCase{"NearAndHeads", true, {0, 0, 2.9f}, true, "Attack"},
                      SwingEndCase{"NearAndTails", true, {0, 0, 2.9f}, false, "Flank"},
                      SwingEndCase{"AtTheAttackDistance", true, {0, 0, 3.f}, true, "Flank"},
                      // The target is right there, but the flank point is what counts.
                      SwingEndCase{"FlankPointOffToTheSide", true, {46, 0, 1}, true, "Flank"},
                      // Until a first flank point is drawn it walks to the target, so that is
                      // what the test measures to.
                      SwingEndCase{"NoFlankPointYetAndHeads", false, {}, true, "Attack"},
                      SwingEndCase{"NoFlankPointYetAndTails", false, {}, false, "Flank"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyStickmanZombieTest, AFlankLastsAtMostThreeSecondsAndHeadsForAFreshPoint) {
    Player({0, 0, 1});
    EnemyStickmanZombie* zombie = Zombie({0, 0, 0});
    ASSERT_NE(zombie, nullptr);
    for (uint64_t seed : {3u, 5u, 8u}) {
        sf::Random::Seed(seed);
        zombie->StartActionFlank();
        ASSERT_EQ(zombie->StateName(), "Flank");
        EXPECT_GE(zombie->_timerFlankMax, 0.f);
        EXPECT_LE(zombie->_timerFlankMax, 3.f);
        const glm::vec3 offset = zombie->FlankPos() - glm::vec3(0, 0, 1);
        EXPECT_LE(std::abs(offset.x), 46.f);
        EXPECT_LE(std::abs(offset.z), 46.f);
        EXPECT_EQ(offset.y, 0.f);
        // Off the navmesh it cannot walk there, so only the timer ends it.
        for (int frame = 0; frame < 3 * 60 + 2 && zombie->StateName() == "Flank"; ++frame) zombie->ActionFlank();
        EXPECT_EQ(zombie->StateName(), "Follow") << "seed " << seed;
    }
}

TEST_F(EnemyStickmanZombieTest, BeforeItsFirstFlankPointItHeadsForTheTargetNotTheWorldOrigin) {
    Ground();
    Player({20, 0, 40});
    EnemyStickmanZombie* zombie = Zombie({20, 0, 20});
    ASSERT_NE(zombie, nullptr);
    auto* agent = zombie->_agent.Get();
    ASSERT_NE(agent, nullptr);
    Frames(2);  // flank points come only on its own period, at least a second away
    ASSERT_EQ(zombie->StateName(), "Follow");
    ASSERT_TRUE(agent->HasDestination());
    EXPECT_LT(glm::distance(agent->Destination(), glm::vec3(20, 0, 40)), 1.f);
    Seconds(1.f);
    EXPECT_GT(zombie->transform().Position().z, 20.5f) << "on its way to the player";
}

// ---- targets ----

TEST_F(EnemyStickmanZombieTest, TheStickmanPlayerIsItsTargetUntilTheDelayedChoiceFindsACloserFoe) {
    GameModel::NpcsSeePlayer = true;
    Player({0, 0, 30});
    EnemyStickmanMelee* foe = Melee({0, 0, -5});
    ASSERT_NE(foe, nullptr);
    EnemyStickmanZombie* zombie = Zombie({0, 0, 0});
    ASSERT_NE(zombie, nullptr);
    EXPECT_TRUE(zombie->TargetIsPlayer());
    EXPECT_EQ(zombie->Target(), GameModel::Player->gameObject());
    EXPECT_EQ(zombie->Health(), 0.5f);

    Seconds(0.95f);  // the choice comes 1 to 2 s after initialisation
    EXPECT_EQ(zombie->Target(), GameModel::Player->gameObject());
    Seconds(1.1f);
    EXPECT_EQ(zombie->Target(), foe->gameObject());
    EXPECT_FALSE(zombie->TargetIsPlayer());
    EXPECT_EQ(zombie->TargetEnemyBase(), foe);
}

TEST_F(EnemyStickmanZombieTest, WithOnlyAZombiePlayerItWaitsForAHostileNpc) {
    GameModel::NpcsSeePlayer = true;
    ZombiePlayer({0, 0, 4});
    EnemyStickmanZombie* zombie = Zombie({0, 0, 0});
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->Target(), nullptr) << "the zombie player is one of its own";
    EXPECT_EQ(zombie->Health(), 0.5f);
    EXPECT_TRUE(zombie->IsInvoking("FindClosestTarget"));
    Seconds(2.5f);  // past the delayed choice as well
    EXPECT_EQ(zombie->Target(), nullptr);
    EXPECT_EQ(zombie->StateName(), "Idle");

    EnemyStickmanMelee* foe = Melee({0, 0, -20});
    ASSERT_NE(foe, nullptr);
    Frames(2);
    EXPECT_EQ(zombie->Target(), foe->gameObject());
    EXPECT_EQ(zombie->StateName(), "Follow");
}

// ---- death ----

struct DeathCase {
    const char* name;
    bool byPlayer;
    bool dinosaur;
    bool screenshotMode;
    int kills, zombiesKilled, stickmanObjective, trexObjective;
    std::vector<std::string> events;
};

class ZombieDeathTest : public EnemyStickmanZombieTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(ZombieDeathTest, DeathChangesTheModelAsItsRowSays) {
    const DeathCase& c = GetParam();
    Player({0, 0, 30});
    GameModel::ScreenshotMode = c.screenshotMode;
    EnemyStickmanZombie* zombie = Zombie({0, 0, 0});
    ASSERT_NE(zombie, nullptr);
    if (c.dinosaur) {
        zombie->_isDinosaur = true;
        zombie->_dinoType = DinosaurTypes::Trex;
    }
    const float scale = zombie->SizeFactor();
    EXPECT_GE(scale, 0.4f);
    EXPECT_LE(scale, 0.5f);
    const int zombiesKilled = GameModel::ZombiesKilled();
    const float xp = GameModel::Xp();
    const int level = GameModel::Level();
    Seconds(0.5f);
    const float now = float(sf::Time::SceneTime());

    zombie->GetDamage(0.5f, c.byPlayer);  // exactly used up is still alive
    ASSERT_FALSE(zombie->gameObject()->IsDestroyRequested());
    zombie->GetDamage(0.01f, c.byPlayer);

    EXPECT_EQ(GameModel::Kills, c.kills);
    EXPECT_EQ(GameModel::ZombiesKilled() - zombiesKilled, c.zombiesKilled);
    EXPECT_EQ(GameModel::ObjectivesCounters, (std::vector<int>{c.stickmanObjective, c.trexObjective}));
    EXPECT_EQ(events, c.events);
    const bool credited = c.byPlayer && !c.screenshotMode;
    EXPECT_EQ(GameModel::LastKillTimeByPlayer, credited ? now : 0.f);
    EXPECT_EQ(GameModel::Xp() != xp || GameModel::Level() != level, credited);
    EXPECT_EQ(LogCount("Killed Enemy Zombie Stickman"), credited ? 1 : 0);

    sf::GameObject* corpse = sf::GameObject::Find("RagdollZombieNpc");
    if (c.screenshotMode) {
        EXPECT_EQ(corpse, nullptr);
        EXPECT_EQ(GameModel::EnemiesList.size(), 1u);
        Frames(1);
        EXPECT_TRUE(Alive(sf::Ref<EnemyStickmanZombie>(zombie)));
        return;
    }
    EXPECT_TRUE(GameModel::EnemiesList.empty());
    ASSERT_NE(corpse, nullptr);
    EXPECT_FLOAT_EQ(corpse->transform().LocalScale().x, scale);
    // The plain corpse goes after 15 s whoever looks; the dinosaur's only once nobody does.
    auto* timer = corpse->GetComponent<DestroyAfterTime>();
    EXPECT_EQ(timer != nullptr, !c.dinosaur);
    if (timer) { EXPECT_EQ(timer->TimerMax, 15.f); }
    Frames(1);
    EXPECT_TRUE(sf::SceneManager::FindObjectsOfType<EnemyStickmanZombie>().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZombieDeathTest,
    ::testing::Values(DeathCase{"ByPlayer", true, false, false, 1, 1, 1, 0, {"OnKillEnemy", "OnKillZombie"}},
                      DeathCase{"DinosaurByPlayer", true, true, false, 1, 1, 0, 1, {"OnKillEnemy", "OnKillZombie"}},
                      DeathCase{"ByAnNpc", false, false, false, 0, 0, 0, 0, {}},
                      DeathCase{"ScreenshotMode", true, false, true, 0, 0, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyStickmanZombieTest, ItAndAnArmedNpcOfAnotherTeamFightItOut) {
    Ground();
    // A player far off makes both start armed and healthy; unseen, it is soon nobody's target.
    Player({0, 0, -55}, 2);
    auto* blueObject = sf::SceneManager::Instantiate("Game/EnemyBlue", {0, 0, 0});
    ASSERT_NE(blueObject, nullptr);
    sf::Ref<EnemyStickman> blue = blueObject->GetComponent<EnemyStickman>();
    sf::Ref<EnemyStickmanZombie> zombie = Zombie({0, 0, 12});
    ASSERT_TRUE(zombie);
    const int zombiesKilled = GameModel::ZombiesKilled();

    Seconds(2.5f);
    ASSERT_TRUE(Alive(zombie));
    EXPECT_EQ(blue->TargetEnemyBase(), zombie.Get());
    EXPECT_EQ(zombie->TargetEnemyBase(), blue.Get());
    EXPECT_FALSE(zombie->TargetIsPlayer());

    // The armed NPC can see and shoot so small a foe; one of the two goes down.
    auto bothStanding = [&] { return Alive(zombie) && blue && !blue->gameObject()->IsDestroyRequested(); };
    for (int i = 0; i < 30 * 60 && bothStanding(); ++i) Frames(1);
    EXPECT_FALSE(bothStanding());
    EXPECT_EQ(GameModel::ZombiesKilled(), zombiesKilled) << "not the player's kill";
}

}  // namespace
