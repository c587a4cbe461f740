/*
 * Covers the sign that faces the player, with and without a player to face. With none at the first
 * frame the component removes itself but leaves its object active and unturned; with one it
 * follows the player about the vertical axis.
 */
#include "PlayerFixture.h"

#include "core/GameModel.h"
#include "player/LookAtStickman.h"
#include "player/SetRandomWeaponAnimationTime.h"

#include <glm/gtc/quaternion.hpp>

namespace {

class Cosmetics : public sftest::PlayerTest {};

TEST_F(Cosmetics, LookAtStickmanWithoutAPlayerRemovesItselfAndNeverTurns) {
    auto* sign = sf::SceneManager::CreateGameObject("Sign");
    sign->transform().SetEulerAngles({10, 20, 30});
    sf::Ref<LookAtStickman> look(sign->AddComponent<LookAtStickman>());
    glm::quat before = sign->transform().Rotation();
    Frames(1);
    // A player appearing later must not revive it.
    auto* player = sf::SceneManager::CreateGameObject("Player");
    player->transform().SetPosition({5, 0, 0});
    // Set a frame too late on purpose: the component has already had its first frame without a
    // player.
    GameModel::Player = player->AddComponent<sf::AudioSource>();
    Frames(2);
    EXPECT_FALSE(look);
    EXPECT_TRUE(sign->ActiveSelf());
    EXPECT_EQ(sign->transform().Rotation(), before);
}

TEST_F(Cosmetics, LookAtStickmanTurnsUprightTowardsThePlayer) {
    auto* player = sf::SceneManager::CreateGameObject("Player");
    player->transform().SetPosition({10, 0, 0});
    GameModel::Player = player->AddComponent<sf::AudioSource>();
    auto* sign = sf::SceneManager::CreateGameObject("Sign");
    sign->transform().SetPosition({0, 3, 0});  // above the player: looking at it would tilt
    sign->AddComponent<LookAtStickman>();
    Frames(1);
    glm::vec3 f = sign->transform().Forward();
    // Forward must be level although the sign stands 3 m higher than the player.
    EXPECT_NEAR(f.x, 1.f, 1e-4f);
    EXPECT_NEAR(f.y, 0.f, 1e-4f);
    player->transform().SetPosition({0, 0, -10});
    Frames(1);
    f = sign->transform().Forward();
    EXPECT_NEAR(f.z, -1.f, 1e-4f);
    // Up still points along y after the second turn, so no tilt or roll has built up.
    EXPECT_NEAR(sign->transform().Up().y, 1.f, 1e-4f);
}

}  // namespace
