/*
 * Checks two visual details by running real frames: a sign that turns to face the player, and
 * pickups whose float animation starts at a random point. The sign finds its target through
 * GameModel::Player, so each sign test decides whether that is set before the first frame. The
 * pickup test predicts the random starts by replaying the same seed.
 */
#include "PlayerFixture.h"

#include "core/GameModel.h"
#include "player/LookAtStickman.h"
#include "player/SetRandomWeaponAnimationTime.h"

#include "platform/time/Random.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace {

class Cosmetics : public sftest::PlayerTest {};

TEST_F(Cosmetics, LookAtStickmanWithoutAPlayerRemovesItselfAndNeverTurns) {
    auto* sign = sf::SceneManager::CreateGameObject("Sign");
    sign->transform().SetEulerAngles({10, 20, 30});
    // The Ref turns false once the component is destroyed, which a raw pointer could not show.
    sf::Ref<LookAtStickman> look(sign->AddComponent<LookAtStickman>());
    glm::quat before = sign->transform().Rotation();
    Frames(1);
    // A player appearing later must not revive it.
    auto* player = sf::SceneManager::CreateGameObject("Player");
    player->transform().SetPosition({5, 0, 0});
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
    // The player is 10 m along x and 3 m below. Facing it directly would give f.y of about -0.29;
    // upright, the height is dropped and forward is (1, 0, 0).
    EXPECT_NEAR(f.x, 1.f, 1e-4f);
    EXPECT_NEAR(f.y, 0.f, 1e-4f);
    // Moving the player after the first turn shows that the sign keeps following instead of aiming
    // once.
    player->transform().SetPosition({0, 0, -10});
    Frames(1);
    f = sign->transform().Forward();
    EXPECT_NEAR(f.z, -1.f, 1e-4f);
    EXPECT_NEAR(sign->transform().Up().y, 1.f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(Cosmetics, FloatingWeaponsStartTheirBobAtRandomPointsOfTheCycle) {
    UseShippedAssets();
    sf::Random::Seed(7);
    float first = sf::Random::Value(), second = sf::Random::Value();
    // Seeding again makes the components draw the same two values, PickupA the first and PickupB
    // the second. Another draw in between would shift them.
    sf::Random::Seed(7);
    std::vector<sf::Animator*> animators;
    for (const char* name : {"PickupA", "PickupB"}) {
        auto* go = sf::SceneManager::CreateGameObject(name);
        sf::SceneManager::CreateGameObject("Model", &go->transform());
        auto* animator = go->AddComponent<sf::Animator>();
        animator->_controller = {"Pickup/WeaponFloat"};
        go->AddComponent<SetRandomWeaponAnimationTime>();
        animators.push_back(animator);
    }
    Frames(1);
    // With a 2 s cycle, one frame moves the normalized time by 1/120, about 0.0083, well above the
    // 1e-4 tolerance.
    const float length = 2.f, step = (1.f / 60.f) / length;  // one frame advanced after Start
    EXPECT_TRUE(animators[0]->IsInState("WeaponFloat"));
    EXPECT_NEAR(animators[0]->NormalizedTime(), first + step, 1e-4f);
    EXPECT_NEAR(animators[1]->NormalizedTime(), second + step, 1e-4f);
}

}  // namespace
