/*
 * Checks that a body gets one random push, backwards along its own axes. A ball of known mass and
 * heading is built, a few frames pass, and its velocity is compared with the range its force
 * allows. Later frames must leave that velocity unchanged.
 */
#include "TestEngine.h"

#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneManager.h"
#include "world/AddRandomForce.h"

namespace {

class AddRandomForceTest : public sftest::EngineTest {
protected:
    // A weightless 2 kg ball turned to face +X, pushed once by a _force of f.
    sf::Rigidbody* Ball(int f) {
        auto* go = sf::SceneManager::CreateGameObject("Debris");
        go->transform().SetEulerAngles({0, 90, 0});
        go->AddComponent<sf::SphereCollider>();
        auto* body = go->AddComponent<sf::Rigidbody>();
        body->SetMass(2.f);
        body->SetUseGravity(false);
        auto* push = go->AddComponent<AddRandomForce>();
        push->_rigidbody = body;
        push->_force = f;
        return body;
    }
};

// The push is a force for one fixed step (dv = F * 0.02 / m) in the body's own axes, backwards.
TEST_F(AddRandomForceTest, PushesOnceBackwardsInTheBodysOwnAxes) {
    struct Case {
        int force;
    } cases[] = {{0}, {100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        sf::Rigidbody* body = Ball(c.force);
        Frames(3);
        // The ball faces +X, so the world velocity is turned into the body's axes before its z can
        // be read as backwards.
        const glm::vec3 first = body->transform().InverseTransformDirection(body->Velocity());
        Frames(10);
        EXPECT_NEAR(glm::length(body->Velocity() - body->transform().TransformDirection(first)), 0.f, 1e-3f)
            << "one push, then it drifts";
        const float perNewton = 0.02f / 2.f;
        // Zero needs its own branch: the upper side bound below would be (0 - 1) * 0.01 = -0.01,
        // which a resting ball fails.
        if (c.force == 0) {
            EXPECT_EQ(glm::length(first), 0.f);
        } else {
            // A force of 100 gives 1 to 2 m/s backwards and -1 to 0.99 m/s on each side axis.
            EXPECT_LE(first.z, -c.force * perNewton + 1e-4f);
            EXPECT_GE(first.z, -2 * c.force * perNewton - 1e-4f);
            for (float side : {first.x, first.y}) {
                EXPECT_GE(side, -c.force * perNewton - 1e-4f);
                EXPECT_LE(side, (c.force - 1) * perNewton + 1e-4f);
            }
        }
        // Both cases create their ball in the same place, so the old one has to be gone before the
        // next appears.
        sf::SceneManager::Destroy(body->gameObject());
        Frames(1);
    }
}

}  // namespace
