#include "PhysicsScene.h"
#include "TestEngine.h"

#include "platform/console/Console.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PointJoint.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"

#include <cmath>
#include <vector>

namespace {

using sftest::MakeBox;

class RigidbodyTest : public sftest::EngineTest {
protected:
    sf::Rigidbody* MakeBall(const glm::vec3& pos, float mass, bool gravity = true) {
        auto* go = sf::SceneManager::CreateGameObject("Ball");
        go->transform().SetPosition(pos);
        go->AddComponent<sf::SphereCollider>()->SetRadius(0.25f);
        auto* rb = go->AddComponent<sf::Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        return rb;
    }
    // One fixed step per call.
    void Step() { engine->Step(0.02f); }
};

TEST_F(RigidbodyTest, ForceActsForOneStepAndImpulseAtOnce) {
    const float mass = 4.f, f = 1000.f;
    auto* forced = MakeBall({0, 10, 0}, mass, false);
    auto* pushed = MakeBall({5, 10, 0}, mass, false);
    forced->AddForce({0, 0, f});
    pushed->AddForce({0, 0, f}, sf::ForceMode::Impulse);
    EXPECT_NEAR(forced->Velocity().z, 0.f, 1e-4f);       // waits for the step
    EXPECT_NEAR(pushed->Velocity().z, f / mass, 1e-3f);  // at once
    Step();
    EXPECT_NEAR(forced->Velocity().z, f * 0.02f / mass, 1e-3f);
    EXPECT_NEAR(pushed->Velocity().z, f / mass, 1e-3f);
    // The force is spent: further steps keep the speed.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_NEAR(forced->Velocity().z, f * 0.02f / mass, 1e-3f);
    // The body moved its object.
    EXPECT_NEAR(forced->transform().Position().z, f * 0.02f / mass * 0.02f * 6, 1e-3f);
}

TEST_F(RigidbodyTest, RelativeForceUsesTheBodysOwnAxes) {
    auto* rb = MakeBall({0, 10, 0}, 1.f, false);
    rb->transform().SetEulerAngles({0, 90, 0});  // its forward is world +x
    rb->AddRelativeForce({0, 0, -50});
    Step();
    EXPECT_NEAR(rb->Velocity().x, -1.f, 1e-3f);
    EXPECT_NEAR(rb->Velocity().z, 0.f, 1e-3f);
}

TEST_F(RigidbodyTest, FallsUnderGravityAndComesToRestOnTheFloor) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* rb = MakeBall({0, 3, 0}, 2.f);
    Step();
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.02f, 1e-3f);
    Frames(180);
    EXPECT_NEAR(rb->transform().Position().y, 0.25f, 0.03f);
    EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
}

// Scenery that has stood through many steps and is then moved or grown by the scene is met
// where it now stands: a ball dropped over its new place lands on it, not on the floor below.
TEST_F(RigidbodyTest, SceneryMovedAfterStandingStillIsMetWhereItNowStands) {
    struct Case {
        const char* what;
        glm::vec3 from, to, scale;
    } cases[] = {
        {"moved under the ball", {10, 1.5f, 0}, {0, 1.5f, 0}, {1, 1, 1}},
        {"grown to reach under it", {3, 1.5f, 0}, {3, 1.5f, 0}, {4, 1, 1}},
        {"moved and grown", {-12, 1.5f, 6}, {-2, 1.5f, 0}, {3, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();  // a fresh world for each case
        engine = std::make_unique<sf::Engine>();
        MakeBox("Floor", {0, -0.5f, 0}, {30, 1, 30});
        sf::BoxCollider* ledge = MakeBox("Ledge", c.from, {2, 1, 2});  // its top 2 m up
        Frames(30);
        ledge->transform().SetPosition(c.to);
        ledge->transform().SetLocalScale(c.scale);
        auto* rb = MakeBall({0, 5, 0}, 1.f);
        Frames(180);
        EXPECT_NEAR(rb->transform().Position().y, 2.25f, 0.05f);
    }
}

// The shape of a body may sit on a child object (a model under the body's root).
TEST_F(RigidbodyTest, CollidersOnChildObjectsShapeTheBody) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* root = sf::SceneManager::CreateGameObject("Ball");
    root->transform().SetPosition({0, 3, 0});
    auto* rb = root->AddComponent<sf::Rigidbody>();
    auto* model = sf::SceneManager::CreateGameObject("Model", &root->transform());
    model->transform().SetLocalPosition({0, 0.5f, 0});
    auto* shape = model->AddComponent<sf::SphereCollider>();
    shape->SetRadius(0.5f);
    Frames(120);
    // Rests on its child's sphere: the root half a metre below the sphere's centre.
    EXPECT_NEAR(root->transform().Position().y, 0.f, 0.05f);
    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.f, hit));
    EXPECT_EQ(hit.collider(), shape);
    EXPECT_EQ(hit.rigidbody(), rb);
    // Without the body the sphere stays where it is, as scenery.
    sf::SceneManager::Destroy(rb);
    Frames(30);
    ASSERT_TRUE(sf::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.f, hit));
    EXPECT_EQ(hit.collider(), shape);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_NEAR(hit.Point.y, 1.f, 0.06f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransform) {
    auto* rb = MakeBall({0, 5, 0}, 1.f);
    rb->SetKinematic(true);
    Frames(30);
    EXPECT_NEAR(rb->transform().Position().y, 5.f, 1e-4f);
    rb->transform().SetPosition({3, 5, 0});
    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({3, 0, 0}, {0, 1, 0}, 10.f, hit));
    EXPECT_EQ(hit.rigidbody(), rb);
}

// A chain of capsules like a limb: hips, thigh, shin, each held by a joint to the one above,
// knocked over as it falls (2 m/s).
std::vector<sf::Rigidbody*> MakeLimb(const glm::vec3& at) {
    auto* hips = sf::SceneManager::CreateGameObject("Hips");
    hips->transform().SetPosition(at);
    std::vector<sf::Rigidbody*> bodies;
    sf::GameObject* parent = hips;
    sf::Rigidbody* above = nullptr;
    for (int i = 0; i < 4; ++i) {
        sf::GameObject* bone = i == 0 ? hips : sf::SceneManager::CreateGameObject("Bone", &parent->transform());
        if (i > 0) bone->transform().SetLocalPosition({0, -0.5f, 0});
        auto* cap = bone->AddComponent<sf::CapsuleCollider>();
        cap->SetRadius(0.1f);
        cap->SetHeight(0.45f);
        auto* rb = bone->AddComponent<sf::Rigidbody>();
        rb->SetMass(3.f);
        if (above) {
            sf::Joint* j = i % 2 ? static_cast<sf::Joint*>(bone->AddComponent<sf::ConeTwistJoint>())
                                 : static_cast<sf::Joint*>(bone->AddComponent<sf::PointJoint>());
            j->SetAnchor({0, 0.25f, 0});
            j->SetConnectedBody(above);
        }
        bodies.push_back(rb);
        above = rb;
        parent = bone;
    }
    bodies[0]->AddForce({0, 0, 6}, sf::ForceMode::Impulse);
    return bodies;
}

TEST_F(RigidbodyTest, RagdollFallsAndSettlesWithoutExploding) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto bodies = MakeLimb({0, 2.5f, 0});
    Frames(60 * 6);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const glm::vec3 p = bodies[i]->transform().Position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GT(p.y, 0.f) << "bone " << i << " fell through the floor";
        EXPECT_LT(p.y, 0.6f) << "bone " << i << " is not lying on the floor";
        EXPECT_LT(glm::length(bodies[i]->Velocity()), 0.2f) << "bone " << i << " has not settled";
        if (i > 0) {
            // Still linked: neighbouring bones stay about a bone length apart.
            float gap = glm::length(p - bodies[i - 1]->transform().Position());
            EXPECT_LT(gap, 0.7f) << "joint " << i << " came apart";
        }
    }
}

// A frozen body is scenery: it hangs where it was, blocks rays and what falls on it, and
// falls again from rest once thawed.
TEST_F(RigidbodyTest, FrozenBodyHoldsItsPlaceUntilThawed) {
    auto* held = MakeBall({0, 5, 0}, 2.f);
    held->SetVelocity({3, 0, 0});
    held->SetFrozen(true);
    auto* dropped = MakeBall({0, 7, 0}, 1.f);
    Frames(60 * 2);
    EXPECT_NEAR(held->transform().Position().y, 5.f, 1e-4f);
    EXPECT_NEAR(held->transform().Position().x, 0.f, 1e-4f);
    EXPECT_TRUE(held->IsSleeping());
    EXPECT_NEAR(dropped->transform().Position().y, 5.5f, 0.05f) << "the dropped ball lies on the frozen one";
    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({0, 5, -5}, {0, 0, 1}, 10.f, hit));
    EXPECT_EQ(hit.rigidbody(), held);

    held->SetFrozen(false);
    Step();
    EXPECT_LT(held->Velocity().y, 0.f);
    EXPECT_NEAR(held->Velocity().x, 0.f, 1e-4f) << "thawed at rest, not with its old speed";
    Frames(30);
    EXPECT_LT(held->transform().Position().y, 4.5f);
}

// A corpse freezes as a whole once every limb has come to rest, or at the latest after its
// longest fall; the console switch keeps it simulated.
TEST_F(RigidbodyTest, RagdollFreezesOnceAtRestOrAfterItsLongestFall) {
    struct Case {
        const char* name;
        float restSpeed, maxFallTime;
        bool keepSimulated;
        float frozenBy;  // seconds; 0: never frozen
    };
    const Case cases[] = {
        {"at rest", 0.3f, 100.f, false, 6.f},
        {"longest fall", 0.f, 0.5f, false, 0.6f},  // never slow enough: frozen by the clock
        {"kept simulated", 0.3f, 0.5f, true, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        engine = std::make_unique<sf::Engine>();
        sf::Console::Execute(std::string("phys_keepRagdollsSimulated ") + (c.keepSimulated ? "1" : "0"));
        MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
        auto bodies = MakeLimb({0, 2.5f, 0});
        auto* ragdoll = bodies[0]->gameObject()->AddComponent<sf::Ragdoll>();
        *static_cast<float*>(sf::FindField(*ragdoll, "_restSpeed").ptr) = c.restSpeed;
        *static_cast<float*>(sf::FindField(*ragdoll, "_maxFallTime").ptr) = c.maxFallTime;
        Frames(int(60 * (c.frozenBy > 0 ? c.frozenBy : 6.f)));
        EXPECT_EQ(ragdoll->IsFrozen(), c.frozenBy > 0);
        std::vector<glm::vec3> at;
        for (auto* rb : bodies) {
            EXPECT_EQ(rb->IsFrozen(), c.frozenBy > 0);
            at.push_back(rb->transform().Position());
        }
        if (c.frozenBy == 0) continue;
        EXPECT_FALSE(ragdoll->Enabled()) << "nothing left to watch";
        Frames(60);
        for (size_t i = 0; i < bodies.size(); ++i)
            EXPECT_EQ(bodies[i]->transform().Position(), at[i]) << "bone " << i << " moved after freezing";
    }
    sf::Console::Execute("phys_keepRagdollsSimulated 0");
}

}  // namespace
