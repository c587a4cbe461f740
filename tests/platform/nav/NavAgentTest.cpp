#include "TestEngine.h"

#include "platform/console/Console.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/DebugDraw.h"
#include "platform/scene/SceneManager.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

sf::BoxCollider* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size, bool walkable = false) {
    auto* go = sf::SceneManager::CreateGameObject(name);
    go->transform().SetPosition(pos);
    auto* b = go->AddComponent<sf::BoxCollider>();
    b->SetSize(size);
    b->SetNavWalkable(walkable);
    return b;
}

// Ground 40 x 40 m with its top at y = 0, centred on the origin.
sf::BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, true); }

class NavAgentTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A run earlier in this process may have left its disk cache set.
        sf::NavSystem::SetCacheDirectory("");
    }
    sf::NavAgent* MakeAgent(const glm::vec3& pos, const std::string& name = "Agent") {
        auto* go = sf::SceneManager::CreateGameObject(name);
        go->transform().SetPosition(pos);
        return go->AddComponent<sf::NavAgent>();
    }
    void Build() { sf::NavSystem::Instance()->Rebuild(); }
    // Runs until the agent stops moving or the time is up (simulated seconds).
    void WalkUntilStill(sf::NavAgent* a, float seconds) {
        int still = 0;
        for (int i = 0; i < int(seconds * 60) && still < 30; ++i) {
            Frames(1);
            still = glm::length(a->Velocity()) < 0.01f && !a->PathPending() ? still + 1 : 0;
        }
    }
};

TEST_F(NavAgentTest, WalksAroundObstaclesToAPointBehindThem) {
    Floor();
    Box("Wall", {0, 1, 0}, {16, 2, 1});  // across the straight line
    Box("CrateA", {-3, 1, 5}, {2, 2, 2});
    Box("CrateB", {4, 1, -5}, {2, 2, 2});
    auto* agent = MakeAgent({0, 0, -10});
    Build();
    ASSERT_NE(sf::NavSystem::Instance()->Mesh(), nullptr);
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));

    float widest = 0;
    for (int i = 0; i < 60 * 30 && glm::length(agent->transform().Position() - glm::vec3(0, 0, 10)) > 0.3f; ++i) {
        Frames(1);
        widest = std::max(widest, std::abs(agent->transform().Position().x));
        ASSERT_NEAR(agent->transform().Position().y, 0.f, 0.3f) << "left the ground";
    }
    const glm::vec3 end = agent->transform().Position();
    EXPECT_NEAR(end.x, 0.f, 0.3f);
    EXPECT_NEAR(end.z, 10.f, 0.3f);
    EXPECT_GT(widest, 8.f) << "did not go round the wall";
    EXPECT_LT(agent->RemainingDistance(), 0.3f);
}

// A straight walkable line is one the mesh holds from end to end: a wall or a ledge cuts it,
// and a start off the mesh has none.
TEST_F(NavAgentTest, RaycastFollowsTheMeshNotTheOpenAir) {
    Floor();
    Box("Wall", {0, 1, 0}, {16, 2, 1});
    Box("Ledge", {14, 0.5f, 0}, {6, 1, 6}, true);  // a step of 1 m: walkable on top, cut off below
    Build();
    const sf::NavSystem& nav = *sf::NavSystem::Instance();
    struct Case {
        glm::vec3 from, to;
        bool clear;
    } cases[] = {
        {{-4, 0, -5}, {4, 0, -5}, true},     // along the wall
        {{0, 0, -5}, {0, 0, 5}, false},      // through it
        {{10, 0, -6}, {10, 0, 6}, true},     // round its end
        {{9, 0, 0}, {14, 1, 0}, false},      // up the ledge
        {{14, 1, -1}, {14, 1, 1}, true},     // across its top
        {{0, 0, 60}, {0, 0, 55}, false},     // from beyond the floor
        {{-4, 0, -5}, {-4, 0, -1.f}, true},  // up to the mesh's edge at the wall's foot
    };
    for (const Case& c : cases)
        EXPECT_EQ(nav.Raycast(c.from, c.to), c.clear) << c.from.x << "," << c.from.z << " to " << c.to.x << "," << c.to.z;
}

// A path is complete only when it ends where its goal is: a goal walled off, or one that only
// maps to the mesh some way off (beside a ledge, out in a hole of the mesh), is not reached.
TEST_F(NavAgentTest, APathIsCompleteOnlyWhereItsGoalIs) {
    Floor();
    Box("Pen", {0, 1, 10}, {10, 2, 1});
    Box("PenL", {-5, 1, 14}, {1, 2, 9});
    Box("PenR", {5, 1, 14}, {1, 2, 9});
    Box("PenBack", {0, 1, 18}, {10, 2, 1});
    Box("Ledge", {14, 1, 0}, {6, 2, 6}, true);  // 2 m up: its top is cut off from the floor
    Box("Pillar", {-12, 1, 0}, {4, 2, 4});      // a hole in the mesh
    Build();
    const sf::NavSystem& nav = *sf::NavSystem::Instance();
    struct Case {
        const char* what;
        glm::vec3 to;
        bool complete;
    } cases[] = {
        {"open floor", {6, 0, -8}, true},
        {"beside a wall, inside the mesh's margin", {3, 0, 9.3f}, true},
        {"inside the walled pen", {0, 0, 14}, false},
        {"on top of the ledge", {14, 2, 0}, false},
        {"on the floor below the ledge's far side", {14, 0, 4}, true},
        {"in the middle of the pillar's hole", {-12, 0, 0}, false},
    };
    for (const Case& c : cases) {
        std::vector<glm::vec3> corners;
        bool complete = !c.complete;
        ASSERT_TRUE(nav.FindPath({0, 0, -12}, c.to, corners, complete)) << c.what;
        EXPECT_EQ(complete, c.complete) << c.what;
    }
}

TEST_F(NavAgentTest, UnreachableDestinationLeavesTheAgentAtTheNearestReachablePoint) {
    Floor();
    Box("Island", {40, -0.5f, 0}, {6, 1, 6}, true);  // ground of its own, 17 m beyond the edge
    auto* agent = MakeAgent({0, 0, 0});
    Build();
    ASSERT_TRUE(agent->SetDestination({40, 0, 0}));
    WalkUntilStill(agent, 20);
    const glm::vec3 end = agent->transform().Position();
    // The floor's edge at x = 20, less the agent's radius kept from it.
    EXPECT_NEAR(end.x, 20.f - agent->Radius(), 0.5f);
    EXPECT_NEAR(end.z, 0.f, 0.5f);
}

TEST_F(NavAgentTest, ChaserSettingItsDestinationEveryFrameCatchesUp) {
    Floor();
    Box("Wall", {0, 1, 0}, {16, 2, 1});
    auto* agent = MakeAgent({0, 0, -10});
    Build();
    glm::vec3 target(-5, 0, 10);
    for (int i = 0; i < 60 * 20; ++i) {
        if (i < 60 * 10) target.x += 1.f / 60;  // walks 10 m along the far side, then waits
        ASSERT_TRUE(agent->SetDestination(target));
        Frames(1);
    }
    EXPECT_LT(glm::length(agent->transform().Position() - target), 0.5f);
}

// A chaser asks for the same point frame after frame; once the mesh is rebuilt round it (the
// crate over it moved away) the point is found afresh, and reached.
TEST_F(NavAgentTest, ADestinationAskedEveryFrameFollowsARebuiltMesh) {
    Floor();
    sf::BoxCollider* crate = Box("Crate", {0, 1, 10}, {4, 2, 4});  // stands on the goal at first
    auto* agent = MakeAgent({0, 0, -10});
    Build();
    const glm::vec3 goal(0, 0, 10);
    for (int i = 0; i < 60 * 15; ++i) {
        if (i == 60) {
            crate->transform().SetPosition({15, 1, 10});
            sf::NavSystem::Instance()->RequestRebuild();
        }
        agent->SetDestination(goal);
        Frames(1);
    }
    EXPECT_LT(glm::length(agent->transform().Position() - goal), 0.5f);
}

TEST_F(NavAgentTest, StopsAtTheStoppingDistance) {
    Floor();
    auto* agent = MakeAgent({0, 0, -10});
    agent->SetStoppingDistance(3.f);
    Build();
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    WalkUntilStill(agent, 20);
    EXPECT_NEAR(agent->transform().Position().z, 7.f, 0.6f);
}

TEST_F(NavAgentTest, AgentOffTheMeshReportsItAndStaysPut) {
    Floor();
    auto* agent = sf::SceneManager::CreateGameObject("Far")->AddComponent<sf::NavAgent>();
    agent->transform().SetPosition({100, 0, 100});
    Build();
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    Frames(30);
    EXPECT_EQ(agent->transform().Position(), glm::vec3(100, 0, 100));
    // Put on the mesh by code, it is placed there.
    agent->transform().SetPosition({1, 0, 1});
    Frames(1);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({5, 0, 1}));
}

// The crowd starts small and grows: agents placed by the build and agents enabled after it, far
// more than a level holds, all stand on the mesh and all walk where they are sent.
TEST_F(NavAgentTest, ACrowdOfHundredsHoldsEveryAgent) {
    Floor();
    std::vector<sf::NavAgent*> agents;
    auto grid = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            agents.push_back(MakeAgent({-18.f + float(i % 24) * 1.5f, 0, -18.f + float(i / 24) * 1.5f}));
    };
    grid(0, 100);
    Build();
    grid(100, 400);
    std::vector<glm::vec3> start;
    for (sf::NavAgent* a : agents) {
        ASSERT_TRUE(a->IsOnNavMesh());
        ASSERT_TRUE(a->SetDestination(a->transform().Position() + glm::vec3(0, 0, 3)));
        start.push_back(a->transform().Position());
    }
    Frames(30);
    for (size_t i = 0; i < agents.size(); ++i) EXPECT_GT(agents[i]->transform().Position().z, start[i].z + 0.2f) << i;
}

TEST_F(NavAgentTest, DebugViewsShowTheMeshAndPathsWhenSwitchedOn) {
    Floor();
    Box("Wall", {0, 1, 0}, {16, 2, 1});
    auto* agent = MakeAgent({0, 0, -10});
    Build();
    agent->SetDestination({0, 0, 10});
    Frames(2);
    EXPECT_TRUE(sf::DebugDraw::Polygons().empty());
    EXPECT_TRUE(sf::DebugDraw::Lines().empty());
    ASSERT_TRUE(sf::Console::Execute("nav_showMesh 1; nav_showPaths 1"));
    Frames(1);
    EXPECT_EQ(int(sf::DebugDraw::Polygons().size()), sf::NavSystem::Instance()->Mesh()->PolygonCount());
    ASSERT_FALSE(sf::DebugDraw::Lines().empty());
    // The path ahead bends round the wall, so its first corner lies off the straight line.
    EXPECT_GT(std::abs(sf::DebugDraw::Lines()[0].b.x), 7.f);
    ASSERT_TRUE(sf::Console::Execute("nav_showMesh 0; nav_showPaths 0"));
}

TEST_F(NavAgentTest, SceneWithoutWalkableGroundBuildsNoMesh) {
    Box("Crate", {0, 0.5f, 0}, {2, 1, 2});  // solid, but not marked walkable
    auto* agent = MakeAgent({5, 0, 0});
    Build();
    EXPECT_EQ(sf::NavSystem::Instance()->Mesh(), nullptr);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    Frames(10);
    EXPECT_EQ(agent->RemainingDistance(), 0.f);
}

TEST_F(NavAgentTest, GroundTooWideForTheTileGridIsRefusedNotBuilt) {
    Floor();
    Box("FarGround", {1e6f, -0.5f, 1e6f}, {10, 1, 10}, true);  // a stray object far away
    auto* agent = MakeAgent({0, 0, 0});
    sf::LogCapture log;
    Build();
    EXPECT_TRUE(log.Contains("too many"));
    EXPECT_EQ(sf::NavSystem::Instance()->Mesh(), nullptr);
    EXPECT_FALSE(agent->IsOnNavMesh());
    Frames(5);
}

TEST_F(NavAgentTest, SceneLoadsBuildTheMeshOnceAndReuseIt) {
    sf::NavSystem::ClearMemoryCache();
    // Kept across loads, so every load of an empty scene sees the same ground.
    sf::SceneManager::DontDestroyOnLoad(Floor()->gameObject());
    sf::SceneManager::LoadSceneNow("Empty");
    const sf::NavMesh* first = sf::NavSystem::Instance()->Mesh();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(sf::NavSystem::Instance()->LastBuildFromCache());
    sf::SceneManager::LoadSceneNow("Empty");
    EXPECT_TRUE(sf::NavSystem::Instance()->LastBuildFromCache());
    EXPECT_EQ(sf::NavSystem::Instance()->Mesh(), first);
    // Different geometry is a different mesh.
    Box("Crate", {0, 1, 0}, {2, 2, 2});
    sf::SceneManager::LoadSceneNow("Empty", sf::LoadMode::Additive);
    EXPECT_FALSE(sf::NavSystem::Instance()->LastBuildFromCache());
}

TEST_F(NavAgentTest, DiskCacheIsReusedAndADamagedFileIsRebuilt) {
    const std::string dir = ::testing::TempDir() + "/navcache_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    sf::NavSystem::SetCacheDirectory(dir);
    Floor();
    Box("Crate", {0, 1, 0}, {2, 2, 2});
    auto* agent = MakeAgent({0, 0, -5});
    sf::NavSystem::ClearMemoryCache();
    Build();
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    const int polys = sf::NavSystem::Instance()->Mesh()->PolygonCount();

    sf::NavSystem::ClearMemoryCache();
    Build();
    EXPECT_TRUE(sf::NavSystem::Instance()->LastBuildFromCache());
    EXPECT_EQ(sf::NavSystem::Instance()->Mesh()->PolygonCount(), polys);
    EXPECT_TRUE(agent->SetDestination({0, 0, 5}));

    // Cut short and scribbled on: refused, built again, agents still work.
    auto size = std::filesystem::file_size(files[0]);
    std::filesystem::resize_file(files[0], size / 2);
    {
        std::fstream f(files[0], std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.write("garbage!", 8);
    }
    sf::NavSystem::ClearMemoryCache();
    Build();
    EXPECT_FALSE(sf::NavSystem::Instance()->LastBuildFromCache());
    ASSERT_NE(sf::NavSystem::Instance()->Mesh(), nullptr);
    EXPECT_EQ(sf::NavSystem::Instance()->Mesh()->PolygonCount(), polys);
    EXPECT_TRUE(agent->SetDestination({0, 0, 5}));
    sf::NavSystem::SetCacheDirectory("");
    std::filesystem::remove_all(dir);
}

// A mesh the build shipped is taken when it was built from the same geometry, and nothing is
// written to the data dir for it; other geometry, or a damaged file, is built as before.
TEST_F(NavAgentTest, AShippedMeshIsTakenOnlyForItsOwnGeometry) {
    const std::string base = ::testing::TempDir() + "/navship_" + std::to_string(::getpid());
    const std::string shipped = base + "/shipped", data = base + "/data";
    std::filesystem::remove_all(base);
    Floor();
    Box("Crate", {0, 1, 0}, {2, 2, 2});
    // Baked as the build bakes it: by a run that caches it.
    sf::NavSystem::SetCacheDirectory(shipped);
    sf::NavSystem::ClearMemoryCache();
    Build();
    const int polys = sf::NavSystem::Instance()->Mesh()->PolygonCount();
    sf::NavSystem::SetCacheDirectory(data);
    sf::NavSystem::SetShippedDirectories({base + "/missing", shipped});
    struct Case {
        const char* what;
        std::function<void()> change;
        bool shipped;
    } cases[] = {{"the same geometry", [] {}, true},
                 {"the file damaged",
                  [&] {
                      for (auto& e : std::filesystem::directory_iterator(shipped)) std::filesystem::resize_file(e.path(), 64);
                  },
                  false},
                 {"another crate", [] { Box("Crate2", {3, 1, 0}, {2, 2, 2}); }, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data);
        c.change();
        sf::NavSystem::ClearMemoryCache();
        Build();
        EXPECT_EQ(sf::NavSystem::Instance()->LastBuildFromCache(), c.shipped);
        EXPECT_EQ(std::filesystem::exists(data), !c.shipped) << "a mesh is cached in the data dir only when built";
        ASSERT_NE(sf::NavSystem::Instance()->Mesh(), nullptr);
        if (c.shipped) EXPECT_EQ(sf::NavSystem::Instance()->Mesh()->PolygonCount(), polys);
    }
    sf::NavSystem::SetShippedDirectories({});
    sf::NavSystem::SetCacheDirectory("");
    std::filesystem::remove_all(base);
}

// Counts the notifications its object hears.
class ZoneLog : public sf::Component {
    SF_COMPONENT(ZoneLog)
public:
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(sf::Collider&) override { ++enters; }
    void OnTriggerStay(sf::Collider&) override { ++stays; }
    void OnTriggerExit(sf::Collider&) override { ++exits; }
};
SF_REGISTER_COMPONENT(ZoneLog);

TEST_F(NavAgentTest, AgentWithAColliderIsNoticedByTriggers) {
    Floor();
    auto* zone = Box("Zone", {0, 1, 0}, {6, 2, 2});
    zone->SetTrigger(true);
    auto* log = zone->gameObject()->AddComponent<ZoneLog>();
    auto* agent = MakeAgent({0, 0, -8});
    auto* body = agent->gameObject()->AddComponent<sf::CapsuleCollider>();
    body->SetCenter({0, 1, 0});
    body->SetRadius(0.4f);
    Build();
    // The agent's own collider is a moving body, not an obstacle of the mesh.
    ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
    WalkUntilStill(agent, 20);
    EXPECT_NEAR(agent->transform().Position().z, 8.f, 0.3f);
    EXPECT_EQ(log->enters, 1);
    EXPECT_GT(log->stays, 10);  // about a second inside at 3.5 m/s, 50 steps a second
    EXPECT_EQ(log->exits, 1);
}

// The point of the mesh nearest a point, within a wide box, is what Detour's own search over the
// whole box finds: also when the nearest polygon lies outside the small box the search tries
// first, under a point high above it, or past a wall's edge.
TEST_F(NavAgentTest, NearestPointOnTheMeshIsTheWideSearchsAnswer) {
    Floor();
    Box("Plinth", {8, 1.f, 8}, {6, 2, 6}, true);  // a raised walkable block, top at y = 2
    Box("Wall", {-6, 1.5f, 0}, {1, 3, 12});
    Build();
    const sf::NavMesh* mesh = sf::NavSystem::Instance()->Mesh();
    ASSERT_NE(mesh, nullptr);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    ASSERT_TRUE(dtStatusSucceed(query->init(mesh->Detour(), 512)));
    const glm::vec3 wide(20.f, 10.f, 20.f);
    const glm::vec3 points[] = {{0, 0, 0},     {1.3f, 0.4f, -2.7f}, {0, 3.5f, 0},  {0, 9, 0},       {8, 2.2f, 8},
                                {8, 6, 8},     {5.2f, 1, 8},        {-6, 0, 0},    {-6, 3.2f, 1.5f}, {-6.9f, 0, 5.9f},
                                {30, 0, 30},   {19.5f, -3, 0},      {0, -0.9f, 0}, {11.5f, 2.1f, 11.5f}};
    for (const glm::vec3& p : points) {
        SCOPED_TRACE(testing::Message() << "point " << p.x << ", " << p.y << ", " << p.z);
        dtQueryFilter filter;
        dtPolyRef ref = 0;
        float expected[3];
        const bool found = dtStatusSucceed(query->findNearestPoly(&p.x, &wide.x, &filter, &ref, expected)) && ref;
        glm::vec3 onMesh;
        ASSERT_EQ(sf::NavSystem::Instance()->SamplePosition(p, wide, onMesh), found);
        if (found) EXPECT_EQ(onMesh, glm::vec3(expected[0], expected[1], expected[2]));
    }
    dtFreeNavMeshQuery(query);
}

}  // namespace
