// The level building kit (assets/templates/Kit) as level authors use it: every piece and the
// kit's viewer scenes load without an error line; what can be bumped into is solid where it is
// drawn; and a course of real pieces — a ramp up to a platform, a bridge to another, stairs
// down and a long flight up — is walked end to end by the character mover (real Bullet) and
// by a navmesh agent (real Recast and Detour), the only way from its start to its top.

#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class LevelKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        sf::Log::SetStderr(false);
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        sf::Resources::ClearCache();
        sf::SceneIndex::Clear();
        sf::NavSystem::SetCacheDirectory("");
        sf::NavSystem::ClearMemoryCache();
        engine = std::make_unique<sf::Engine>();
    }
    void TearDown() override {
        engine.reset();
        sf::Resources::ClearCache();
        sf::SceneIndex::Clear();
        sf::Assets::SetRoot("");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.f / 60.f);
    }
    static sf::GameObject* Place(const std::string& path, const glm::vec3& pos, float yaw = 0, glm::vec3 scale = glm::vec3(1)) {
        sf::GameObject* go = sf::SceneManager::Instantiate(path, pos, sf::Transform::FromEuler({0, yaw, 0}));
        EXPECT_NE(go, nullptr) << path;
        if (go) go->transform().SetLocalScale(scale);
        return go;
    }
    // Template paths of every kit piece ("Kit/Ramps/Ramp2"), the sample compositions included.
    static std::vector<std::string> KitTemplates() {
        std::vector<std::string> out;
        const fs::path root = fs::path(STICKFRONT_SOURCE_ASSETS) / "templates";
        for (auto& e : fs::recursive_directory_iterator(root / "Kit"))
            if (e.is_regular_file() && e.path().extension() == ".json")
                out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // A course along +Z with no way round: a start ground, Ramp2 up to a 2 m platform, Bridge8 over
    // a gap to a second one, Stairs2 down onto the far ground, Stairs4 up to a 4 m platform. The
    // two grounds do not touch, and nothing lies under the gap.
    void BuildCourse() {
        Place("Kit/Ground/Grass", {0, 0, -11}, 0, {4, 1, 1.75});  // z from -18 to -4
        Place("Kit/Ramps/Ramp2", {0, 0, -10});                    // up to z = -4
        Place("Kit/Platforms/Platform8x8x2", {0, 0, 0});          // z from -4 to 4
        Place("Kit/Bridges/Bridge8", {0, 2, 7});                  // z from 3 to 11
        Place("Kit/Platforms/Platform8x8x2", {0, 0, 14});         // z from 10 to 18
        Place("Kit/Stairs/Stairs2", {0, 0, 24}, 180);             // down from z = 18 to 24
        Place("Kit/Ground/Grass", {0, 0, 34}, 0, {4, 1, 4});      // z from 18 to 50
        Place("Kit/Stairs/Stairs4", {0, 0, 26});                  // up from z = 26 to 38
        Place("Kit/Platforms/Platform8x8x4", {0, 0, 42});         // z from 38 to 46
        Frames(1);
    }

    std::unique_ptr<sf::Engine> engine;
};

// Every kit piece, its sample compositions and the viewer scenes load and build their navmesh
// without a warning or an error, and LevelKit lays out every piece.
TEST_F(LevelKitTest, EveryPieceAndTheKitScenesLoadWithoutAnErrorLine) {
    std::vector<std::string> problems;
    int listener = sf::Log::AddListener([&](sf::LogLevel level, const std::string& line) {
        if (level != sf::LogLevel::Info) problems.push_back(line);
    });
    const auto templates = KitTemplates();
    ASSERT_GT(templates.size(), 40u);
    for (auto& path : templates) {
        Place(path, {0, 0, 0});
        Frames(1);
    }
    for (const char* scene : {"LevelKit", "KitStreet", "KitFortress", "KitBridge"}) {
        try {
            sf::SceneManager::LoadSceneNow(scene);
        } catch (const std::exception& e) {
            ADD_FAILURE() << scene << ": " << e.what();
        }
        Frames(3);
        EXPECT_NE(sf::NavSystem::Instance()->Mesh(), nullptr) << scene << " has walkable ground";
    }
    sf::Log::RemoveListener(listener);
    EXPECT_TRUE(problems.empty()) << problems.size() << " lines, the first: " << problems.front();

    std::set<std::string> shown;
    const sf::json viewer = sf::JsonFile::Load(sf::Assets::Path("scenes/LevelKit.json"));
    for (auto& o : viewer["objects"])
        if (o.contains("template")) shown.insert(o["template"].get<std::string>());
    for (auto& path : templates) {
        if (path.rfind("Kit/Samples/", 0) == 0) continue;
        EXPECT_TRUE(shown.count(path)) << path << " is not in the LevelKit scene";
    }
}

// What a player or an NPC can bump into is solid where it is drawn: every drawn part without a
// collider of its own is flat (a marking, a pane), out of reach overhead, below the ground, or
// inside the piece's colliders give or take a few centimetres.
TEST_F(LevelKitTest, WhatCanBeBumpedIntoIsSolidWhereItIsDrawn) {
    struct Box {
        glm::vec3 min, max;
    };
    int x = 0;
    for (auto& path : KitTemplates()) {
        if (path.rfind("Kit/Samples/", 0) == 0) continue;  // made of the pieces checked here
        sf::GameObject* piece = Place(path, {float(x), 0, 0});
        x += 100;
        if (!piece) continue;
        Frames(1);
        std::vector<sf::Collider*> colliders;
        piece->GetComponentsInChildren(colliders);
        std::vector<Box> solid;
        for (sf::Collider* c : colliders) {
            if (c->IsTrigger()) continue;
            std::vector<glm::vec3> verts;
            std::vector<int> idx;
            c->AppendTriangles(verts, idx);
            Box b{glm::vec3(1e9f), glm::vec3(-1e9f)};
            for (auto& v : verts) b = {glm::min(b.min, v), glm::max(b.max, v)};
            solid.push_back(b);
        }
        std::vector<sf::MeshRenderer*> renderers;
        piece->GetComponentsInChildren(renderers);
        for (sf::MeshRenderer* r : renderers) {
            if (r->gameObject()->GetComponent<sf::Collider>() || r->_color.a < 0.999f) continue;
            // The drawn triangles' bounds (a sheared wedge's are much smaller than its box's).
            glm::vec3 mn(1e9f), mx(-1e9f);
            const glm::mat4& m = r->transform().LocalToWorld();
            for (auto& v : sf::Mesh::Build(r->_shape, r->_segments)) {
                const glm::vec3 w(m * glm::vec4(v.position, 1.f));
                mn = glm::min(mn, w);
                mx = glm::max(mx, w);
            }
            const glm::vec3 size = mx - mn;
            glm::vec3 lo, hi;
            sf::Mesh::Bounds(r->_shape, lo, hi);
            const glm::vec3 own = (hi - lo) * r->transform().LossyScale();  // thickness however turned
            const bool flat = std::min({own.x, own.y, own.z}) < 0.1f;
            const bool overhead = mn.y > 2.4f, underground = mx.y < 0.f;
            // Shrunk by the slack allowed, towards its centre.
            const glm::vec3 slack = glm::min(glm::vec3(0.16f), size * 0.5f);
            const glm::vec3 inLo = mn + slack, inHi = mx - slack;
            const bool inside = std::any_of(solid.begin(), solid.end(), [&](const Box& b) {
                return glm::all(glm::greaterThanEqual(inLo, b.min)) && glm::all(glm::lessThanEqual(inHi, b.max));
            });
            EXPECT_TRUE(flat || overhead || underground || inside)
                << path << ": " << r->gameObject()->Name() << " is drawn " << size.x << " x " << size.y << " x " << size.z
                << " m where nothing is solid";
        }
    }
}

// The player's capsule walks the course straight ahead: up the ramp, over the bridge, down the
// stairs and up the long flight, on the ground all the way.
TEST_F(LevelKitTest, TheCharacterMoverWalksUpTheRampOverTheBridgeAndUpAndDownTheStairs) {
    BuildCourse();
    auto* walker = sf::SceneManager::CreateGameObject("Walker");
    walker->transform().SetPosition({0, 0.05f, -16});
    auto* mover = walker->AddComponent<sf::CharacterMover>();
    // The player stickman's capsule.
    mover->SetCenter({0, 0.9f, 0});
    mover->SetRadius(0.35f);
    mover->SetHeight(1.8f);
    mover->SetStepOffset(0.35f);
    Frames(1);

    struct Checkpoint {
        float z, y;
        const char* where;
        bool seen = false;
    } checkpoints[] = {{-7, 1.f, "halfway up the ramp"}, {0, 2.f, "on the first platform"}, {7, 2.1f, "on the bridge"},
                       {14, 2.f, "on the second platform"}, {25, 0.f, "on the far ground"}, {32, 2.1f, "halfway up the long flight"},
                       {42, 4.f, "on the top platform"}};
    const float dt = 1.f / 60.f, speed = 4.f;  // the stickman's walking speed
    float fall = 0;
    for (int i = 0; i < 60 * 30 && walker->transform().Position().z < 42.f; ++i) {
        const float zBefore = walker->transform().Position().z;
        fall = mover->IsGrounded() ? 1.f : fall + 9.81f * dt;
        mover->Move({0, -fall * dt, speed * dt});
        const glm::vec3 p = walker->transform().Position();
        for (auto& c : checkpoints)
            if (!c.seen && zBefore < c.z && p.z >= c.z) {
                c.seen = true;
                EXPECT_NEAR(p.y, c.y, 0.15f) << c.where;
            }
        ASSERT_GT(p.y, -1.f) << "fell off the course at z = " << p.z;
    }
    for (auto& c : checkpoints) EXPECT_TRUE(c.seen) << "never got " << c.where << "; stopped at z = " << walker->transform().Position().z;
    EXPECT_NEAR(walker->transform().Position().y, 4.f, 0.1f);
    EXPECT_TRUE(mover->IsGrounded());
}

// The navmesh built on the course joins its start to its top, and an agent sent there walks the
// ramp, the bridge and both flights of stairs, the only way.
TEST_F(LevelKitTest, ANavmeshAgentFindsTheWayUpTheRampOverTheBridgeAndUpTheStairs) {
    BuildCourse();
    auto* go = sf::SceneManager::CreateGameObject("Agent");
    go->transform().SetPosition({0, 0, -16});
    auto* agent = go->AddComponent<sf::NavAgent>();
    agent->SetSpeed(6.f);
    sf::NavSystem::Instance()->Rebuild();
    ASSERT_NE(sf::NavSystem::Instance()->Mesh(), nullptr);
    Frames(1);
    ASSERT_TRUE(agent->IsOnNavMesh());
    const glm::vec3 top(0, 4, 42);
    ASSERT_TRUE(agent->SetDestination(top));

    float lowestOverTheGap = 1e9f;
    for (int i = 0; i < 60 * 40 && glm::length(go->transform().Position() - top) > 0.5f; ++i) {
        Frames(1);
        const glm::vec3 p = go->transform().Position();
        if (p.z > 5 && p.z < 9) lowestOverTheGap = std::min(lowestOverTheGap, p.y);
    }
    const glm::vec3 end = go->transform().Position();
    EXPECT_LT(glm::length(end - top), 0.5f) << "stopped at " << end.x << ", " << end.y << ", " << end.z;
    EXPECT_NEAR(lowestOverTheGap, 2.1f, 0.25f) << "crossed the gap on the bridge's deck";
}

}  // namespace
