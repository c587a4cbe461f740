#include "PhysicsScene.h"
#include "TestEngine.h"

#include "platform/content/ContentLoader.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <functional>

namespace {

using sftest::MakeBox;

class Raycast : public sftest::EngineTest {};

TEST_F(Raycast, ReturnsTheNearestOfSeveralColliders) {
    // Created far to near, so creation order cannot stand in for distance.
    MakeBox("Far", {0, 0, 30}, {2, 2, 2});
    auto* mid = sf::SceneManager::CreateGameObject("Mid");
    mid->transform().SetPosition({0, 0, 20});
    mid->AddComponent<sf::SphereCollider>()->SetRadius(1);
    auto* near = MakeBox("Near", {0, 0, 10}, {2, 2, 2});
    MakeBox("Aside", {5, 0, 5}, {2, 2, 2});

    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_EQ(hit.collider(), near);
    EXPECT_EQ(hit.gameObject(), near->gameObject());
    EXPECT_NEAR(hit.Distance, 9.f, 1e-3f);
    EXPECT_NEAR(hit.Point.z, 9.f, 1e-3f);
    EXPECT_NEAR(hit.Normal.z, -1.f, 1e-3f);

    // Beyond the nearest box's reach the ray stops short; the maximum distance counts.
    EXPECT_FALSE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.5f, hit));
    // The sphere is found once the box has moved away: queries see moves made this frame.
    near->transform().SetPosition({0, 10, 10});
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_EQ(hit.gameObject(), mid);
    EXPECT_NEAR(hit.Distance, 19.f, 1e-2f);
}

TEST_F(Raycast, LayerMaskSelectsWhatIsHit) {
    const int ignoreRaycast = sf::Layers::NameToLayer("Ignore Raycast");
    ASSERT_EQ(ignoreRaycast, 2);
    auto* onIgnore = MakeBox("OnIgnore", {0, 0, 5}, {2, 2, 2}, ignoreRaycast);
    auto* onNine = MakeBox("OnNine", {0, 0, 10}, {2, 2, 2}, 9);
    auto* onDefault = MakeBox("OnDefault", {0, 0, 15}, {2, 2, 2}, 0);

    struct Case {
        const char* what;
        uint32_t mask;
        sf::Collider* expected;
    } cases[] = {
        {"default mask skips Ignore Raycast", sf::Physics::DefaultRaycastLayers, onNine},
        {"all layers", sf::Layers::AllLayers, onIgnore},
        {"only Default", 1u << 0, onDefault},
        {"only layer 9", 1u << 9, onNine},
        {"empty mask", 0u, nullptr},
    };
    for (auto& c : cases) {
        sf::RaycastHit hit;
        bool got = sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit, c.mask);
        EXPECT_EQ(got, c.expected != nullptr) << c.what;
        EXPECT_EQ(hit.collider(), c.expected) << c.what;
    }
    // A layer change at run time is seen by the next query.
    onNine->gameObject()->SetLayer(ignoreRaycast);
    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_EQ(hit.collider(), onDefault);
}

TEST_F(Raycast, StartingInsideAColliderDoesNotHitIt) {
    // One of each shape around the origin, and a wall beyond them.
    MakeBox("Box", {0, 0, 0}, {2, 2, 2});
    auto* sphere = sf::SceneManager::CreateGameObject("Sphere");
    sphere->AddComponent<sf::SphereCollider>()->SetRadius(1.5f);
    sf::SceneManager::CreateGameObject("Capsule")->AddComponent<sf::CapsuleCollider>();
    auto* body = sf::SceneManager::CreateGameObject("Body");
    body->AddComponent<sf::SphereCollider>()->SetRadius(0.8f);
    body->AddComponent<sf::Rigidbody>()->SetKinematic(true);
    auto* wall = MakeBox("Wall", {0, 0, 10}, {4, 4, 1});

    for (glm::vec3 dir : {glm::vec3(0, 0, 1), glm::vec3(0.1f, 0.05f, 1)}) {
        sf::RaycastHit hit;
        ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, dir, 100.f, hit));
        EXPECT_EQ(hit.collider(), wall);
    }
    // From outside, the same colliders are hit.
    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100.f, hit));
    EXPECT_EQ(hit.gameObject(), sphere);
    EXPECT_NEAR(hit.Distance, 3.5f, 1e-2f);
}

TEST_F(Raycast, TriggersAreNeverHit) {
    MakeBox("Zone", {0, 0, 5}, {4, 4, 4}, 0, true);
    auto* wall = MakeBox("Wall", {0, 0, 10}, {4, 4, 1});
    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit, sf::Layers::AllLayers));
    EXPECT_EQ(hit.collider(), wall);
}

TEST_F(Raycast, MeshHitsFrontFacesAndIgnoresBackFaces) {
    // A floor quad facing up.
    auto* floor = sf::SceneManager::CreateGameObject("Floor");
    floor->AddComponent<sf::MeshCollider>()->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({1, 3, 1}, {0, -1, 0}, 10.f, hit));
    EXPECT_NEAR(hit.Distance, 3.f, 1e-3f);
    EXPECT_NEAR(hit.Normal.y, 1.f, 1e-3f);
    EXPECT_FALSE(sf::Physics::Raycast({1, -3, 1}, {0, 1, 0}, 10.f, hit));
}

TEST_F(Raycast, MeshWithBadIndicesKeepsItsGoodTriangles) {
    sf::LogCapture log;
    sf::json node = sf::json::parse(R"({"name": "Floor", "components": [{"type": "MeshCollider",
        "_vertices": [[-5, 0, -5], [-5, 0, 5], [5, 0, 5], [5, 0, -5]],
        "_indices": [0, 1, 2, 0, 2, 99, -1, 2, 3, 0, 2, 3, 1]}]})");
    ASSERT_NE(sf::SceneManager::Place(sf::ContentLoader::BuildNode(node, "test")), nullptr);
    EXPECT_TRUE(log.Contains("MeshCollider on Floor"));
    sf::RaycastHit hit;
    EXPECT_TRUE(sf::Physics::Raycast({-1, 3, 1}, {0, -1, 0}, 10.f, hit));   // triangle 0 1 2
    EXPECT_TRUE(sf::Physics::Raycast({1, 3, -1}, {0, -1, 0}, 10.f, hit));   // triangle 0 2 3
    Frames(2);
}

TEST_F(Raycast, DisabledOrDestroyedCollidersLeaveTheWorld) {
    auto* a = MakeBox("A", {0, 0, 5}, {2, 2, 2});
    auto* b = MakeBox("B", {0, 0, 10}, {2, 2, 2});
    auto* c = MakeBox("C", {0, 0, 15}, {2, 2, 2});
    a->SetEnabled(false);
    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_EQ(hit.collider(), b);
    b->gameObject()->SetActive(false);
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_EQ(hit.collider(), c);
    sf::SceneManager::Destroy(c->gameObject());
    Frames(1);
    EXPECT_FALSE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    a->SetEnabled(true);
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_EQ(hit.collider(), a);
}

TEST_F(Raycast, FollowsScaleAndRotation) {
    auto* box = MakeBox("Box", {0, 0, 10}, {1, 1, 1});
    box->transform().SetLocalScale({1, 1, 4});  // now 4 m deep: front face at z = 8
    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_NEAR(hit.Distance, 8.f, 1e-2f);
    box->transform().SetEulerAngles({0, 90, 0});  // the long side now runs along x
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_NEAR(hit.Distance, 9.5f, 1e-2f);

    // A body's shape grows with its object too.
    auto* ball = sf::SceneManager::CreateGameObject("Ball");
    ball->transform().SetPosition({0, 0, 5});
    ball->AddComponent<sf::SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<sf::Rigidbody>()->SetKinematic(true);
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-2f);
    ball->transform().SetLocalScale(glm::vec3(4.f));
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_NEAR(hit.Distance, 3.f, 1e-2f);
}

// Rays meet spheres, capsules and boxes exactly where their surfaces are, whichever way they
// come: square on, at a slant onto a turned capsule's side or end, just clear of a shape, and
// across a box's edge, which is rounded by its 4 cm margin as a body resting on it feels it.
TEST_F(Raycast, MeetsEachShapeOnItsSurface) {
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        bool hit;
        float distance;
        glm::vec3 normal;
    } cases[] = {
        {"sphere square on", {0, 0, 0}, {1, 0, 0}, true, 9.f, {-1, 0, 0}},
        {"sphere off centre", {0, 0.6f, 0}, {1, 0, 0}, true, 10.f - 0.8f, {-0.8f, 0.6f, 0}},
        {"sphere just clear", {0, 1.01f, 0}, {1, 0, 0}, false, 0, {}},
        {"capsule side", {20, 0, -10}, {0, 0, 1}, true, 9.5f, {0, 0, -1}},
        {"capsule end", {26, 0, 0}, {-1, 0, 0}, true, 26.f - 21.5f, {1, 0, 0}},
        {"capsule end at a slant", {26, 0.3f, 0}, {-1, 0, 0}, true, 26.f - 21.f - 0.4f, {0.8f, 0.6f, 0}},
        {"capsule just clear", {20, 0.51f, -10}, {0, 0, 1}, false, 0, {}},
        {"box face", {-10, 0, 0}, {1, 0, 0}, true, 9.f, {-1, 0, 0}},
        {"box rounded edge", {-10, 0.99f, 0}, {1, 0, 0}, true, 10.f - 0.96f - 0.0264575f, {-0.661438f, 0.75f, 0}},
        {"box corner grazed", {-10, 0.999f, 0.999f}, {1, 0, 0}, false, 0, {}},
        {"box from above", {0.9f, 10, 0.9f}, {0, -1, 0}, true, 9.f, {0, 1, 0}},
    };
    auto* sphere = sf::SceneManager::CreateGameObject("Sphere");
    sphere->transform().SetPosition({10, 0, 0});
    sphere->AddComponent<sf::SphereCollider>()->SetRadius(1);
    // 3 m from end to end, lying along x from 18.5 to 21.5, radius 0.5.
    auto* capsule = sf::SceneManager::CreateGameObject("Capsule");
    capsule->transform().SetPosition({20, 0, 0});
    capsule->transform().SetEulerAngles({0, 0, 90});
    auto* c = capsule->AddComponent<sf::CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(3);
    MakeBox("Box", {0, 0, 0}, {2, 2, 2});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sf::RaycastHit hit;
        ASSERT_EQ(sf::Physics::Raycast(k.origin, k.direction, 100.f, hit), k.hit);
        if (!k.hit) continue;
        EXPECT_NEAR(hit.Distance, k.distance, 2e-3f);
        EXPECT_NEAR(glm::length(hit.Point - (k.origin + k.direction * k.distance)), 0.f, 2e-3f);
        EXPECT_NEAR(glm::dot(hit.Normal, glm::normalize(k.normal)), 1.f, 2e-3f);
    }
}

// Physics brings only what moved up to date before a query, so every way an object's world
// pose or layer can change between two queries must reach it: moved itself, moved through an
// ancestor (also one whose pose was read meanwhile), moved twice, re-parented, given a layer
// the ray's mask leaves out, or a kinematic body moved by code.
TEST_F(Raycast, QueriesSeeEveryChangeSinceTheLastQuery) {
    struct Case {
        const char* name;
        std::function<void(sf::GameObject* root, sf::GameObject* box)> change;
        float distance;  // where the ray along +z meets the box afterwards; 0: missed
    };
    const Case cases[] = {
        {"moved itself", [](auto*, auto* box) { box->transform().SetPosition({0, 0, 20}); }, 19.5f},
        {"moved by its parent", [](auto* root, auto*) { root->transform().SetPosition({0, 0, 5}); }, 14.5f},
        {"parent read then moved",
         [](auto* root, auto* box) {
             root->transform().SetPosition({0, 0, 2});
             (void)box->transform().Position();  // the pose is read, so the next move starts clean
             root->transform().SetPosition({0, 0, 4});
         },
         13.5f},
        {"moved twice", [](auto*, auto* box) {
             box->transform().SetPosition({0, 5, 10});
             box->transform().SetPosition({0, 0, 30});
         },
         29.5f},
        {"moved out of the way", [](auto* root, auto*) { root->transform().SetPosition({0, 5, 0}); }, 0.f},
        {"re-parented under a moved object",
         [](auto*, auto* box) {
             auto* other = sf::SceneManager::CreateGameObject("Other");
             other->transform().SetPosition({0, 0, 10});
             box->transform().SetParent(&other->transform(), false);
         },
         19.5f},
        {"new layer left out by the mask", [](auto*, auto* box) { box->SetLayer(4); }, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* root = sf::SceneManager::CreateGameObject("Root");
        auto* box = MakeBox("Box", {0, 0, 10}, {1, 1, 1});
        box->transform().SetParent(&root->transform());
        sf::RaycastHit hit;
        const uint32_t mask = ~(1u << 4);
        ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit, mask));
        EXPECT_NEAR(hit.Distance, 9.5f, 1e-2f);
        c.change(root, box->gameObject());
        const bool hits = sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit, mask);
        EXPECT_EQ(hits, c.distance > 0);
        if (hits && c.distance > 0) EXPECT_NEAR(hit.Distance, c.distance, 1e-2f);
        // And the world steps with the same picture.
        Frames(1);
        EXPECT_EQ(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit, mask), c.distance > 0);
        sf::SceneManager::Destroy(root);
        sf::SceneManager::Destroy(box->transform().Root()->gameObject());
        Frames(1);
    }

    // A kinematic body moved by code is where its object is.
    auto* body = MakeBox("Body", {0, 0, 10}, {1, 1, 1});
    body->gameObject()->AddComponent<sf::Rigidbody>()->SetKinematic(true);
    sf::RaycastHit hit;
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    body->transform().SetPosition({0, 0, 40});
    ASSERT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_NEAR(hit.Distance, 39.5f, 1e-2f);
}

}  // namespace
