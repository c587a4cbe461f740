// The shipped levels' layouts on their real navmesh and their drops: with every gate open, the walk from the
// player's start (and on from the foot of each drop the level is meant to be jumped down) reaches
// each NPC on the ground, each pickup, each floor button and the finish.
// A pickup sunk into a wall, a button out of reach, a gap in the mesh or an NPC shut outside the
// level shows up here by name, long before a bot or a player gets stuck on it.

#include "flow/ArenaFixture.h"

#include "npc/EnemyBase.h"
#include "world/GameFinishTrigger.h"
#include "world/GateActivator.h"
#include "world/HealthPickup.h"
#include "world/SceneButton.h"
#include "world/WeaponPickup.h"
#include "platform/nav/NavSystem.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace {

// NPCs posted this far above the start's ground (a guard on a tower) are meant to be out of reach.
constexpr float POSTED_ABOVE = 1.5f;

struct Place {
    std::string what;
    glm::vec3 at;
};

// A one-way drop of the layout: the navmesh stops at the brink, the player walks off it.
struct Drop {
    glm::vec3 top, foot;
};

struct LayoutCase {
    int level;
    std::vector<Drop> drops;
};

class LevelLayoutTest : public sftest::ShippedScenesTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    template <class T> static void Collect(std::vector<Place>& out, const std::string& kind) {
        for (T* c : sf::FindObjectsOfType<T>()) out.push_back({kind + " " + c->gameObject()->Name(), c->transform().Position()});
    }
    static bool Walks(const glm::vec3& from, const glm::vec3& to) {
        std::vector<glm::vec3> corners;
        bool complete = false;
        return sf::NavSystem::Instance()->FindPath(from, to, corners, complete) && complete;
    }
};

TEST_P(LevelLayoutTest, EveryNpcPickupButtonAndFinishIsReachedFromTheStart) {
    const LayoutCase& c = GetParam();
    GameModel::LevelIndex = c.level;
    Open("GameLevels");
    Frames(2);
    sf::GameObject* player = sf::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const glm::vec3 start = player->transform().Position();

    std::vector<Place> goals;
    for (EnemyBase* npc : sf::FindObjectsOfType<EnemyBase>())
        if (npc->transform().Position().y < start.y + POSTED_ABOVE)
            goals.push_back({"NPC " + npc->gameObject()->Name(), npc->transform().Position()});
    Collect<HealthPickup>(goals, "health pickup");
    Collect<WeaponPickup>(goals, "weapon pickup");
    Collect<SceneButton>(goals, "floor button");
    Collect<GameFinishTrigger>(goals, "finish");
    ASSERT_FALSE(goals.empty());

    // The NPCs go (nothing may shoot the player while the gates rise), then every gate opens
    // and the navmesh is rebuilt through it.
    for (auto& e : GameModel::EnemiesList)
        if (e) sf::SceneManager::Destroy(e->gameObject());
    GameModel::ClearEnemiesStats();
    for (GateActivator* gate : sf::FindObjectsOfType<GateActivator>()) gate->OnPress();
    Seconds(2.5f);
    for (GateActivator* gate : sf::FindObjectsOfType<GateActivator>()) ASSERT_TRUE(gate->IsOpen()) << gate->gameObject()->Name();
    const sf::NavSystem* nav = sf::NavSystem::Instance();
    ASSERT_NE(nav->Mesh(), nullptr);

    // Where the player walks from: the start, and the foot of every drop whose brink it reaches.
    std::vector<glm::vec3> entries{start};
    for (const Drop& d : c.drops) {
        EXPECT_TRUE(Walks(start, d.top)) << "level " << c.level << ": the brink at " << d.top.z << " is out of reach";
        entries.push_back(d.foot);
    }
    for (const Place& p : goals) {
        bool reached = false;
        for (const glm::vec3& from : entries) reached = reached || Walks(from, p.at);
        EXPECT_TRUE(reached) << "level " << c.level << ": no walk to the " << p.what << " at " << p.at.x << ", " << p.at.y << ", "
                             << p.at.z;
    }
}

// A fall off a height anywhere along the way starts the level again: the player stepping off
// each bridge, plank, ledge and brink of a level drops into a restart zone, never into the void
// under it nor onto a sill of rock where it would stand stuck.
struct FallCase {
    int level;
    std::vector<glm::vec3> offEdges;  // points just beyond a walkable edge, at its height
};

class LevelFallTest : public sftest::ShippedScenesTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(LevelFallTest, AFallFromEveryCrossingStartsTheLevelAgain) {
    const FallCase& c = GetParam();
    for (const glm::vec3& at : c.offEdges) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", off the edge at " << at.x << ", " << at.y << ", " << at.z);
        GameModel::LevelIndex = c.level;
        Open("GameLevels");
        Frames(2);
        const size_t loadsBefore = loads.size();
        sf::GameObject* player = sf::GameObject::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        player->transform().SetPosition(at);
        Seconds(4.f);
        EXPECT_GT(loads.size(), loadsBefore) << "no restart: the player stands at " << player->transform().Position().y;
    }
}

// Level 4: beside the first bridge, a plank and the supply island of the first gorge (a boulder juts
// from the islands' flanks 4 m down); beside the yard's bridge, off the ledge, the cache, the
// stepping stone, the broad island and the high bridge of the second, and off the far side's brink.
INSTANTIATE_TEST_SUITE_P(Levels, LevelFallTest,
                         ::testing::Values(FallCase{4,
                                                    {{2.5f, 0.2f, 7}, {-5.5f, 0.2f, 19}, {14.4f, 0.2f, 17.5f}, {-12.8f, 0.2f, 31},
                                                     {2.5f, 0.2f, 110.5f}, {-4.8f, 0.2f, 117}, {15.5f, 0.2f, 117}, {-2, 0.2f, 131},
                                                     {-9.2f, 0.2f, 133}, {-13.2f, 2.2f, 141.5f}, {0, 2.2f, 147.5f}}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Level 1's yard is entered by jumping down from the overlook, 4 m above it.
INSTANTIATE_TEST_SUITE_P(Levels, LevelLayoutTest,
                         ::testing::Values(LayoutCase{1, {{{30, 4, 106}, {30, 0, 111}}}}, LayoutCase{2, {}}, LayoutCase{3, {}},
                                           LayoutCase{4, {}}, LayoutCase{7, {}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
