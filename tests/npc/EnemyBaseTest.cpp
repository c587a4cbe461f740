// The NPC base: closest hostile target across teams with its tie rules, and damage and death.

#include "NpcFixture.h"

#include "npc/EnemyBase.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

using sftest::NpcTest;

// One rival on the x axis. The chooser stands at the origin, so the distance is the absolute value
// of x, and entries at 12 and -12 are equally far.
struct Other {
    int team;
    float x;
    bool destroyed = false;
};

struct TargetCase {
    const char* name;
    int team;                     // the choosing NPC, at the origin
    std::vector<Other> others;    // listed in this order
    std::optional<float> playerX; // none: no player
    int playerTeam = 1;
    bool npcsSeePlayer = true;
    bool befriended = false;
    int expected;                 // index into others, kPlayer or kNone
};
// Both markers are negative so that neither can be mistaken for an index into others. The test has
// to rule them out before it uses expected as an index.
constexpr int kPlayer = -2;
constexpr int kNone = -1;

class EnemyBaseTargetTest : public NpcTest, public ::testing::WithParamInterface<TargetCase> {};

// The chooser is registered before its rivals and stands at distance 0 from itself, so each
// expected result also requires that it does not pick itself. Rivals are registered in their
// listed order, which is what the tie cases depend on.
TEST_P(EnemyBaseTargetTest, ChoosesTheClosestHostile) {
    const TargetCase& c = GetParam();
    auto* self = sf::SceneManager::CreateGameObject("Self")->AddComponent<EnemyBase>();
    self->Team = c.team;
    GameModel::AddEnemy(self);
    // Destroyed rivals keep their slot so that expected still matches the listed order. Their
    // pointers must not be followed after the frame below; only the expected entry is read.
    std::vector<sf::GameObject*> others;
    for (const Other& o : c.others) {
        auto* go = sf::SceneManager::CreateGameObject("Other");
        go->transform().SetPosition({o.x, 0, 0});
        auto* npc = go->AddComponent<EnemyBase>();
        npc->Team = o.team;
        GameModel::AddEnemy(npc);
        others.push_back(go);
        if (o.destroyed) sf::SceneManager::Destroy(go);
    }
    Frames(1);  // destroyed entries go at the end of the frame
    sf::GameObject* player = nullptr;
    if (c.playerX) player = Player({*c.playerX, 0, 0}, c.playerTeam)->gameObject();
    // Set after the frame has run and just before the choice, so no frame update comes between
    // these values and the call.
    GameModel::PlayerTeam = c.playerTeam;
    GameModel::NpcsSeePlayer = c.npcsSeePlayer;
    // The field is reached by its name through reflection, so the compiler will not notice if it
    // is renamed or stops being a bool.
    if (c.befriended) *static_cast<bool*>(sf::FindField(*self, "_friendlyToPlayer").ptr) = true;

    self->FindClosestTarget();

    if (c.expected == kNone) {
        EXPECT_EQ(self->Target(), nullptr);
    } else if (c.expected == kPlayer) {
        EXPECT_EQ(self->Target(), player);
        EXPECT_TRUE(self->TargetIsPlayer());
    } else {
        EXPECT_EQ(self->Target(), others[c.expected]);
        // The cached component has to belong to the same object as the target, so the two are
        // checked together.
        EXPECT_EQ(self->TargetEnemyBase(), others[c.expected]->GetComponent<EnemyBase>());
        EXPECT_FALSE(self->TargetIsPlayer());
    }
}

// The pairs pin the comparisons. Against an NPC at 12, a player at -12 ties and loses, while one
// at 11.9 wins. In the last case an NPC and a player, both hostile, stand at exactly 10000 and
// neither is taken, so the limit itself is out of range. The befriended case has a player of
// another team, so only the flag can explain the missing target.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyBaseTargetTest,
    ::testing::Values(
        TargetCase{"NearestOfTwoTeams", 1, {{2, 30}, {0, 20}}, std::nullopt, 1, true, false, 1},
        TargetCase{"OwnTeamIsNeverChosen", 1, {{1, 5}, {2, 40}}, std::nullopt, 1, true, false, 1},
        TargetCase{"TieGoesToTheEarlierEntry", 2, {{1, 12}, {0, -12}}, std::nullopt, 1, true, false, 0},
        TargetCase{"TieWithThePlayerKeepsTheNpc", 2, {{1, 12}}, -12.f, 1, true, false, 0},
        TargetCase{"PlayerStrictlyCloserWins", 2, {{1, 12}}, 11.9f, 1, true, false, kPlayer},
        TargetCase{"PlayerOfTheSameTeamIsPassedOver", 1, {}, 3.f, 1, true, false, kNone},
        TargetCase{"PlayerPassedOverWhileNpcsDoNotSeeHim", 2, {{1, 50}}, 3.f, 1, false, false, 0},
        TargetCase{"BefriendedNpcPassesOverThePlayer", 2, {}, 3.f, 1, true, true, kNone},
        TargetCase{"DestroyedEntryIsNeverChosen", 1, {{2, 5, true}, {2, 9}}, std::nullopt, 1, true, false, 1},
        TargetCase{"NothingWithinTenThousand", 1, {{2, 10000}}, 10000.f, 2, true, false, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

// A kind that records the order of its hooks and dies like the real kinds: by destroying itself.
class RecordingEnemy : public EnemyBase {
    SF_COMPONENT(RecordingEnemy)
public:
    void OnGetDamage(bool byPlayer) override { calls.push_back(byPlayer ? "damage(player)" : "damage"); }
    void OnDie(bool byPlayer) override {
        calls.push_back(byPlayer ? "die(player)" : "die");
        sf::SceneManager::Destroy(gameObject());
    }
    std::vector<std::string> calls;
};
SF_REGISTER_COMPONENT(RecordingEnemy);

// Two hits of 0.5 are exact in binary floating point, so health can be compared with 0 directly.
// The 0.01 hit then takes it below zero, and the damage hook must be recorded before the death
// hook.
TEST_F(NpcTest, HealthAtExactlyZeroLivesAndTheNextHitKillsAfterItsDamageHook) {
    auto* npc = sf::SceneManager::CreateGameObject("Npc")->AddComponent<RecordingEnemy>();
    npc->GetDamage(0.5f, false);
    npc->GetDamage(0.5f, true);
    EXPECT_EQ(npc->Health(), 0.f);
    EXPECT_EQ(npc->calls, (std::vector<std::string>{"damage", "damage(player)"}));
    npc->GetDamage(0.01f, true);
    EXPECT_EQ(npc->calls, (std::vector<std::string>{"damage", "damage(player)", "damage(player)", "die(player)"}));
}

// No frame runs between the hits, so the object is only marked for destruction and the pointer is
// still valid. The second hit must add neither a damage nor a death entry.
TEST_F(NpcTest, HitsOnAnNpcThatDiedThisFrameDoNotKillItAgain) {
    auto* npc = sf::SceneManager::CreateGameObject("Npc")->AddComponent<RecordingEnemy>();
    npc->GetDamage(2.f, true);
    npc->GetDamage(2.f, true);  // a second shooter in the same frame
    EXPECT_EQ(npc->calls, (std::vector<std::string>{"damage(player)", "die(player)"}));
}

}  // namespace

#include "platform/content/ContentLoader.h"

namespace {

// A team or a weapon that does not exist is refused where content names it, not played with.
TEST_F(NpcTest, ContentCannotGiveATeamOrAWeaponThatDoesNotExist) {
    struct Case {
        const char* component;
        const char* expected;
    } cases[] = {
        {R"({"type": "EnemyBase", "Team": 99})", "Npc.json at /components/0/Team: expected a number from 0 to 2"},
        {R"({"type": "EnemyBase", "Team": -1})", "Npc.json at /components/0/Team: expected a number from 0 to 2"},
        {R"({"type": "WeaponPickup", "_weaponType": 99})", "Npc.json at /components/0/_weaponType: expected one of None, Pistol1"},
    };
    for (auto& c : cases) {
        // Each component is wrapped as the sole element of the list, which is why the expected
        // errors point at /components/0.
        sf::json node = {{"components", sf::json::array({sf::json::parse(c.component)})}};
        std::string error = sftest::ContentErrorOf([&] { sf::ContentLoader::BuildNode(node, "Npc.json"); });
        // A substring match, so the message may continue after the expected part, as with further
        // weapon names after Pistol1.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.component << ": " << error;
    }
    // The counterpart to the refusals: 0, the lowest team in the range, must load and reach the
    // component unchanged.
    sf::json node = {{"components", {{{"type", "EnemyBase"}, {"Team", 0}}}}};
    EXPECT_EQ(sf::ContentLoader::BuildNode(node, "Npc.json")->GetComponent<EnemyBase>()->Team, 0);
}

}  // namespace
