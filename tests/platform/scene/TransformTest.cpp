#include "TestEngine.h"

#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

class TransformTest : public sftest::EngineTest {
protected:
    std::vector<sf::Transform*> Moved() {
        std::vector<sf::Transform*> out;
        sf::Transform::TakeMoved(out);
        return out;
    }
};

// Physics copies the poses of watched transforms that moved. Setting a transform to what it
// already holds moves nothing, so neither it nor a watched child is handed over; a real change,
// even one only of a zero's sign, is written and hands over both.
TEST_F(TransformTest, SettingWhatATransformHoldsMovesNothing) {
    auto* parent = sf::SceneManager::CreateGameObject("Parent");
    auto* child = sf::SceneManager::CreateGameObject("Child", &parent->transform());
    sf::Transform& p = parent->transform();
    sf::Transform& c = child->transform();
    p.Watch(true);
    c.Watch(true);
    p.SetLocalPosition({1, 2, 3});
    p.SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    p.SetLocalScale(glm::vec3(2));
    c.SetLocalPosition({1, 0, 0});  // off the parent's origin, so its turns and scale move the child
    (void)c.Position();  // reading the poses makes them clean, as the physics sync does
    Moved();
    const glm::quat r = p.LocalRotation();
    const struct Case {
        const char* what;
        std::function<void()> set;
        bool moves;
    } cases[] = {
        {"the same position", [&] { p.SetLocalPosition({1, 2, 3}); }, false},
        {"the same rotation, not of unit length", [&] { p.SetLocalRotation(r * 2.f); }, false},
        {"the same scale", [&] { p.SetLocalScale(glm::vec3(2)); }, false},
        {"the same world position", [&] { p.SetPosition(p.Position()); }, false},
        {"a new position", [&] { p.SetLocalPosition({1, 2, 4}); }, true},
        {"a new rotation", [&] { p.SetLocalRotation(glm::angleAxis(0.6f, glm::vec3(0, 1, 0))); }, true},
        {"a new scale", [&] { p.SetLocalScale(glm::vec3(3)); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const glm::vec3 childWas = c.Position();
        k.set();
        const auto moved = Moved();
        if (k.moves) {
            EXPECT_EQ(moved, (std::vector<sf::Transform*>{&p, &c}));
            EXPECT_NE(c.Position(), childWas) << "the child's world pose follows";
        } else {
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(c.Position(), childWas);
        }
    }
    c.SetLocalPosition({0, 0, 0});
    Moved();
    (void)c.Position();
    c.SetLocalPosition({-0.f, 0, 0});
    EXPECT_TRUE(std::signbit(c.LocalPosition().x)) << "-0 is written, though it compares equal to 0";
    EXPECT_EQ(Moved(), std::vector<sf::Transform*>{&c});
    p.Watch(false);
    c.Watch(false);
}

}  // namespace

namespace {

// Placing a child in world space goes through its parent's inverse, which is kept while the
// parent's pose stands: after whatever moves the parent (or an ancestor) the child lands where
// a fresh inverse puts it, to the bit, and siblings placed in turn each land where they should.
TEST_F(TransformTest, PlacingInWorldSpaceFollowsEveryMoveOfTheParents) {
    auto* root = sf::SceneManager::CreateGameObject("Root");
    auto* parent = sf::SceneManager::CreateGameObject("Parent", &root->transform());
    auto* a = sf::SceneManager::CreateGameObject("A", &parent->transform());
    auto* b = sf::SceneManager::CreateGameObject("B", &parent->transform());
    sf::Transform& r = root->transform();
    sf::Transform& p = parent->transform();
    p.SetLocalPosition({1, 0, 2});
    const std::function<void()> moves[] = {
        [] {},
        [&] { p.SetLocalPosition({3, -1, 0.5f}); },
        [&] { p.SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0)))); },
        [&] { p.SetLocalScale({2, 0.5f, 1}); },
        [&] { r.SetLocalPosition({-4, 0, 9}); },
        [&] { r.SetLocalRotation(glm::angleAxis(-1.1f, glm::vec3(0, 1, 0))); },
    };
    const glm::vec3 target(0.25f, 1.5f, -3.f);
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE("move " + std::to_string(i));
        moves[i]();
        for (sf::GameObject* child : {a, b}) {
            child->transform().SetPosition(target);
            const glm::vec3 want(glm::inverse(p.LocalToWorld()) * glm::vec4(target, 1));
            EXPECT_EQ(child->transform().LocalPosition(), want);
            EXPECT_NEAR(glm::length(child->transform().Position() - target), 0.f, 1e-5f);
        }
    }
}

}  // namespace
