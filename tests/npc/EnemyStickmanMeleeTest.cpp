// The melee stickman: pursuit that starts inside the detection range and only gives up well past
// it, the delayed hit of a swing that misses a player who got away, its speed band, and its
// corpse and dropped weapon, and the lighter hit a running player takes.

#include "NpcFixture.h"

#include "npc/EnemyStickmanMelee.h"
#include "world/DestroyAfterTime.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <string>
#include <vector>

namespace {

class EnemyStickmanMeleeTest : public sftest::NpcTest {
protected:
    /// The shipped melee stickman at `at`, started and initialised.
    EnemyStickmanMelee* Melee(glm::vec3 at) {
        auto* go = sf::SceneManager::Instantiate("Game/EnemyMelee", at);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        Frames(2);
        return go->GetComponent<EnemyStickmanMelee>();
    }
};

struct SwingCase {
    const char* name;
    int playerTeam;
    float pastAttackDist;  ///< the player's distance when the delayed hit lands, from the attack distance
    bool hit;
};

class MeleeSwingTest : public EnemyStickmanMeleeTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(MeleeSwingTest, TheDelayedHitLandsAsFarAsItSwingsFrom) {
    const SwingCase& c = GetParam();
    // No walkable ground: off the navmesh it cannot chase, so the distance is the one set here.
    sf::CharacterMover* player = Player({0, 0, 1}, c.playerTeam);
    EnemyStickmanMelee* npc = Melee({0, 0, 0});
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(npc->Team, 2);
    // Close enough at once: the first follow frame turns into a swing.
    Frames(1);
    ASSERT_EQ(npc->StateName(), "Attack");
    EXPECT_EQ(LogCount("StartAttack!"), 1);
    const float health = GameModel::Health();

    // Before the hit runs the player steps back (or not).
    player->transform().SetPosition({0, 0, npc->MinAttackDist() + c.pastAttackDist});
    Seconds(0.3f);

    EXPECT_EQ(npc->LastImpactTime() > 0.f, c.hit);
    EXPECT_EQ(sf::GameObject::Find("BloodImpact") != nullptr, c.hit);
    if (c.hit)
        EXPECT_LT(GameModel::Health(), health);
    else
        EXPECT_EQ(GameModel::Health(), health);
}

// It swings from its attack distance (4.35 to 5.55 m, by its size) and keeps swinging up to 1 m
// past it; a blow reaches exactly as far.
INSTANTIATE_TEST_SUITE_P(Cases, MeleeSwingTest,
                         ::testing::Values(SwingCase{"StaysClose", 1, -3.f, true},
                                           SwingCase{"AtItsAttackDistance", 1, 0.f, true},
                                           SwingCase{"AtTheEdgeOfItsSwing", 1, 0.9f, true},
                                           SwingCase{"SteppedOutOfReach", 1, 1.3f, false},
                                           // Its own team is no shield: it only ever hunts the player.
                                           SwingCase{"SameTeamStaysClose", 2, -3.f, true},
                                           SwingCase{"SameTeamSteppedOutOfReach", 2, 1.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyStickmanMeleeTest, PursuitStartsInsideDetectionAndGivesUpOnlyTwentyPastIt) {
    Ground();
    const glm::vec3 from{0, 0, -55};
    sf::CharacterMover* player = Player(from + glm::vec3(0, 0, 110), 1);
    EnemyStickmanMelee* npc = Melee(from);
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(npc->MinDetectDist(), 100.f);
    EXPECT_EQ(npc->StateName(), "Follow");

    struct Step {
        float distance;
        const char* state;
    };
    // Between 100 and 120 it keeps whatever it was doing.
    const std::vector<Step> steps = {{110, "Follow"}, {125, "Idle"}, {110, "Idle"}, {105, "Idle"},
                                     {98, "Follow"},  {118, "Follow"}, {122, "Idle"}};
    for (const Step& s : steps) {
        player->transform().SetPosition(npc->transform().Position() + glm::vec3(0, 0, s.distance));
        Frames(2);
        EXPECT_EQ(npc->StateName(), s.state) << "player at " << s.distance;
    }
}

struct SpeedCase {
    float templateSpeed;
    int kills;
    float speed;
};

class MeleeSpeedTest : public EnemyStickmanMeleeTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(MeleeSpeedTest, KillsSpeedItUpWithinItsBand) {
    const SpeedCase& c = GetParam();
    Ground();
    Player({0, 0, 30});
    GameModel::Kills = c.kills;
    auto* go = sf::SceneManager::Instantiate("Game/EnemyMelee", {0, 0, 0});
    ASSERT_NE(go, nullptr);
    auto* agent = go->GetComponent<sf::NavAgent>();
    ASSERT_NE(agent, nullptr);
    agent->SetSpeed(c.templateSpeed);
    Frames(2);
    EXPECT_NEAR(agent->Speed(), c.speed, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeleeSpeedTest,
                         ::testing::Values(SpeedCase{5.f, 0, 5.5f},   // raised to the floor
                                           SpeedCase{4.6f, 1, 5.7f},  // inside the band as it is
                                           SpeedCase{5.f, 3, 6.f},    // capped
                                           SpeedCase{9.f, 0, 6.f}));  // a fast template is capped too

TEST_F(EnemyStickmanMeleeTest, DeathLeavesACorpseForFifteenSecondsAndAWeaponThatFalls) {
    Ground();
    // The player stands by, so only the corpse's own timer can remove it.
    Player({0, 0, 5});
    EnemyStickmanMelee* npc = Melee({0, 0, 0});
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(npc->Health(), 0.5f);
    sf::GameObject* weapon = npc->Weapon();
    ASSERT_NE(weapon, nullptr);
    const int kills = GameModel::Kills;

    npc->GetDamage(0.5f, true);  // exactly used up is still alive
    ASSERT_FALSE(npc->gameObject()->IsDestroyRequested());
    const float scale = npc->SizeFactor();
    const float weaponHeight = weapon->transform().Position().y;
    npc->GetDamage(0.01f, true);

    EXPECT_EQ(GameModel::Kills, kills + 1);
    EXPECT_TRUE(GameModel::EnemiesList.empty());
    sf::GameObject* corpse = sf::GameObject::Find("Ragdoll");
    ASSERT_NE(corpse, nullptr);
    EXPECT_FLOAT_EQ(corpse->transform().LocalScale().x, scale);
    auto* timer = corpse->GetComponent<DestroyAfterTime>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->TimerMax, 15.f);
    EXPECT_NE(weapon->GetComponent<sf::Rigidbody>(), nullptr);

    Frames(1);
    EXPECT_TRUE(sf::SceneManager::FindObjectsOfType<EnemyStickmanMelee>().empty());
    ASSERT_EQ(sf::GameObject::Find(weapon->Name()), weapon) << "the weapon outlives its NPC";
    Seconds(1.f);
    EXPECT_LT(weapon->transform().Position().y, weaponHeight) << "it falls freely";

    Seconds(13.5f);
    EXPECT_EQ(sf::GameObject::Find("Ragdoll"), corpse);
    Seconds(1.f);
    EXPECT_EQ(sf::GameObject::Find("Ragdoll"), nullptr);
    EXPECT_EQ(sf::GameObject::Find(weapon->Name()), weapon) << "the weapon is never removed";
}

TEST_F(EnemyStickmanMeleeTest, WithoutAPlayerItStaysIdleAndKeepsOneWeapon) {
    Ground();
    EnemyStickmanMelee* npc = Melee({0, 0, 0});
    ASSERT_NE(npc, nullptr);
    Seconds(0.5f);
    EXPECT_EQ(npc->StateName(), "Idle");
    int kept = 0;
    for (auto& w : npc->_weapons) kept += w && !w->IsDestroyRequested();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(npc->Weapon(), npc->_weapons[npc->weaponIndexToSet].Get());
    EXPECT_GE(npc->MinAttackDist(), 4.35f - 1e-4f);
    EXPECT_LE(npc->MinAttackDist(), 5.55f + 1e-4f);
}


TEST_F(EnemyStickmanMeleeTest, RunsUpToAStandingPlayerAndItsSwingsHurt) {
    Ground();
    Player({0, 0, 15});
    EnemyStickmanMelee* npc = Melee({0, 0, 0});
    ASSERT_NE(npc, nullptr);
    Seconds(4.f);
    EXPECT_EQ(npc->StateName(), "Attack");
    EXPECT_LE(glm::distance(npc->transform().Position(), glm::vec3(0, 0, 15)), npc->MinAttackDist() + 1.f);
    EXPECT_GE(LogCount("StartAttack!"), 1);
    EXPECT_LT(GameModel::Health(), 1.f) << "a player who stands still is hit";
    EXPECT_GT(npc->LastImpactTime(), 0.f);
    // Listed as an enemy, but no team's head count includes it.
    EXPECT_EQ(GameModel::EnemiesList.size(), 1u);
    for (int count : GameModel::TeamCounts) EXPECT_EQ(count, 0);
}


struct MovingCase {
    const char* name;
    float stepPerFrame;  ///< metres the player moves in the frame before the hit
    float factor;
};

class MeleeMovingPlayerTest : public EnemyStickmanMeleeTest, public ::testing::WithParamInterface<MovingCase> {};

TEST_P(MeleeMovingPlayerTest, ARunningPlayerTakesLessOfTheSameHit) {
    const MovingCase& c = GetParam();
    Ground();
    // Its capsule clear of the ground, so a sideways move is only sideways.
    sf::CharacterMover* player = Player({0, 1.05f, 1});
    EnemyStickmanMelee* npc = Melee({0, 0, 0});
    ASSERT_NE(npc, nullptr);

    // Settled on the ground first, so the move below is all the speed it has.
    player->Move({0, 0, 0});
    player->Move({0, 0, 0});
    ASSERT_LT(glm::length(player->Velocity()), 0.01f);

    // The same draw twice: once standing, once after a move of the case's speed.
    sf::Random::Seed(11);
    float before = GameModel::Health();
    npc->CausePlayerDamage();
    const float standing = before - GameModel::Health();
    ASSERT_GT(standing, 0.f);

    player->Move({c.stepPerFrame, 0, 0});
    ASSERT_NEAR(glm::length(player->Velocity()), c.stepPerFrame * 60.f, 0.2f);
    sf::Random::Seed(11);
    before = GameModel::Health();
    npc->CausePlayerDamage();
    EXPECT_NEAR(before - GameModel::Health(), standing * c.factor, 1e-6f) << glm::length(player->Velocity());
}

INSTANTIATE_TEST_SUITE_P(Cases, MeleeMovingPlayerTest,
                         ::testing::Values(MovingCase{"Walking", 1.5f / 60.f, 1.f},   // 1.5 m/s
                                           MovingCase{"Running", 6.f / 60.f, 0.3f}),  // 6 m/s
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
