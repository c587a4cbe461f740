// Armed stickmen in the shipped arena: the player is passed over for the first four seconds of a
// life, then chased over the navmesh and shot.

#include "flow/ArenaFixture.h"

#include "flow/ArenaConsole.h"
#include "npc/EnemyStickman.h"
#include "platform/console/Console.h"
#include "platform/device/Device.h"
#include "platform/nav/NavAgent.h"
#include "platform/time/Random.h"

#include <glm/glm.hpp>

namespace {

// The arena without its spawner: one NPC against the player.
class EnemyStickmanArenaTest : public sftest::ShippedScenesTest {
protected:
    void SetUp() override {
        ShippedScenesTest::SetUp();
        ArenaConsole::Install();
        sf::Console::Execute("nospawn");
        // The same spawn point and draws, and a player run, whatever ran before.
        sf::Random::Seed(7);
        sf::Device::SetDevelopmentRun(false);
    }
    void TearDown() override {
        ArenaConsole::Uninstall();
        ShippedScenesTest::TearDown();
    }
};

TEST_F(EnemyStickmanArenaTest, PlayerIsLeftAloneForFourSecondsThenChasedAndShot) {
    GameModel::PlayerTeam = 1;
    Open("Survival");
    sf::Component* player = GameModel::Player.Get();
    ASSERT_NE(player, nullptr);
    sf::GameObject* playerObject = player->gameObject();
    const glm::vec3 start = playerObject->transform().Position();

    auto* go = sf::SceneManager::Instantiate("Game/EnemyRed", start + glm::vec3(0, 0, 30));
    ASSERT_NE(go, nullptr);
    auto* npc = go->GetComponent<EnemyStickman>();
    Frames(2);
    ASSERT_TRUE(npc->_agent->IsOnNavMesh());
    EXPECT_EQ(npc->Target(), playerObject);  // the initial target, until the delayed choice

    Seconds(3.5f);  // the delayed choice (1 to 2 s in) passed the player over
    EXPECT_FALSE(GameModel::NpcsSeePlayer);
    EXPECT_EQ(npc->Target(), nullptr);
    EXPECT_EQ(npc->StateName(), "Idle");
    const float healthBeforeGrace = GameModel::Health();

    Seconds(1.f);
    EXPECT_TRUE(GameModel::NpcsSeePlayer);
    EXPECT_EQ(npc->Target(), playerObject);
    EXPECT_TRUE(npc->TargetIsPlayer());

    bool shot = false;
    for (int i = 0; i < 8 * 60 && !shot; ++i) {
        Frames(1);
        shot = npc->StateName() == "Shoot";
    }
    ASSERT_TRUE(shot);
    EXPECT_LE(glm::distance(go->transform().Position(), playerObject->transform().Position()),
              npc->_playerRadiusShoot + 2.f);
    Seconds(1.f);
    EXPECT_LT(GameModel::Health(), healthBeforeGrace);
}

}  // namespace
