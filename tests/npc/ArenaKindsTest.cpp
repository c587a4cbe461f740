// The arena's kind templates, as shipped: every kind a mission can ask for comes out of its own
// template as an NPC whose kill by the player counts for that mission, and the kind-less template
// brings out the rest of the cast.

#include "npc/NpcFixture.h"

#include "core/MissionObjectivesRegistry.h"
#include "npc/EnemyBase.h"
#include "npc/EnemyStickmanMelee.h"
#include "npc/EnemySpider.h"
#include "npc/EnemyStickmanZombie.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/time/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using sftest::NpcTest;

/// The NPC component on an object, whatever its kind.
EnemyBase* NpcOn(sf::GameObject* go) { return go ? go->GetComponent<EnemyBase>() : nullptr; }

TEST_F(NpcTest, EveryKindAMissionCanAskForIsKilledOutOfItsOwnTemplate) {
    Ground();
    Player({0, 0, 0});
    for (int k = 1; k < 12; ++k) {  // kind None is never asked for
        const auto kind = DinosaurTypes(k);
        const std::string templ = std::string("Game/Enemy") + sf::EnumToString(kind);
        SCOPED_TRACE(templ);
        GameModel::MissionObjectives = {MissionObjective(kind, 5)};
        GameModel::ObjectivesCounters = {0};
        sf::GameObject* go = sf::SceneManager::Instantiate(templ, {0, 0, 30});
        Frames(2);
        EnemyBase* npc = NpcOn(go);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->HitTeam(), 0) << "kind NPCs fight both teams";
        npc->GetDamage(10.f, true);
        EXPECT_EQ(GameModel::ObjectivesCounters, std::vector<int>{1});
        Frames(1);
    }
}

TEST_F(NpcTest, TheKindlessTemplateBecomesZombiesMeleeStickmenOfBothTeamsOrSpiders) {
    Ground();
    Player({0, 0, 0});
    sf::Random::Seed(11);
    std::map<std::string, std::set<int>> seen;  // kind -> teams
    for (int i = 0; i < 40; ++i) {
        sf::GameObject* standIn = sf::SceneManager::Instantiate("Game/EnemyNone", {float(i % 8) * 3.f, 0, 30});
        ASSERT_NE(standIn, nullptr);
        standIn->SetName("Numbered " + std::to_string(i));
        Frames(2);
        sf::GameObject* made = sf::GameObject::Find("Numbered " + std::to_string(i));
        ASSERT_NE(made, nullptr) << "the NPC takes over the stand-in's name";
        EnemyBase* npc = NpcOn(made);
        ASSERT_NE(npc, nullptr);
        seen[npc->TypeName()].insert(npc->HitTeam());
        sf::SceneManager::Destroy(made);
        Frames(1);
    }
    EXPECT_EQ(seen["EnemyStickmanZombie"], std::set<int>{0});
    EXPECT_EQ(seen["EnemyStickmanMelee"], (std::set<int>{1, 2}));
    EXPECT_EQ(seen["EnemySpider"], std::set<int>{0});
    EXPECT_EQ(seen.size(), 3u) << "nothing else comes out of it";
    EXPECT_EQ(GameModel::ObjectivesCounters, (std::vector<int>{0, 0}));
}

}  // namespace
