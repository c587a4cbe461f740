// Navigation costs: building the arena's navmesh, and the crowd's frame per agent.

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Times baking a navmesh, fetching the same mesh from the memory cache, and moving a crowd over
// one. Each benchmark first lays out a floor with random boxes, then has the navigation system
// build from those colliders; agents are placed only after that. Fixed generator seeds give the
// same layout on each run, so figures can be compared.
void BuildArena(float side, int obstacles, std::mt19937& rng) {
    // Box centres stay 5 m inside the edge and boxes are at most 4 m wide, so none hangs over the
    // floor.
    std::uniform_real_distribution<float> pos(-side / 2 + 5, side / 2 - 5), size(1.f, 4.f);
    auto* floor = sf::SceneManager::CreateGameObject("Floor");
    // The floor is 1 m thick, so its top lies at height 0, where the 2 m high boxes centred at 1
    // stand.
    floor->transform().SetPosition({0, -0.5f, 0});
    auto* f = floor->AddComponent<sf::BoxCollider>();
    f->SetSize({side, 1, side});
    f->SetNavWalkable(true);
    for (int i = 0; i < obstacles; ++i) {
        auto* go = sf::SceneManager::CreateGameObject("Box");
        // A braced list is evaluated left to right, so x is drawn before z and the layout follows
        // from the seed alone.
        go->transform().SetPosition({pos(rng), 1.f, pos(rng)});
        go->AddComponent<sf::BoxCollider>()->SetSize({size(rng), 2.f, size(rng)});
    }
}

// Arg 0: worker threads (0: one per core).
void BM_NavMeshBuild400m(benchmark::State& state) {
    sf::Log::SetStderr(false);
    sf::Engine engine;
    std::mt19937 rng(11);
    BuildArena(400.f, 300, rng);
    // The settings are shared by the whole process, so the old thread count is put back for the
    // benchmarks that follow.
    const int saved = sf::NavSystem::Settings().threads;
    sf::NavSystem::Settings().threads = int(state.range(0));
    for (auto _ : state) {
        // Without this, later iterations could take the mesh from memory, which is the case the
        // next benchmark measures.
        sf::NavSystem::ClearMemoryCache();
        sf::NavSystem::Instance()->Rebuild();
    }
    sf::NavSystem::Settings().threads = saved;
    const sf::NavMesh* mesh = sf::NavSystem::Instance()->Mesh();
    // With no mesh to ask, the counters show 0.
    state.counters["tiles"] = mesh ? mesh->TileCount() : 0;
    state.counters["polys"] = mesh ? mesh->PolygonCount() : 0;
}
BENCHMARK(BM_NavMeshBuild400m)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NavMeshFromMemoryCache(benchmark::State& state) {
    sf::Log::SetStderr(false);
    sf::Engine engine;
    std::mt19937 rng(11);
    BuildArena(400.f, 300, rng);
    // Fills the memory cache; the timed calls then see an unchanged scene.
    sf::NavSystem::Instance()->Rebuild();
    for (auto _ : state) sf::NavSystem::Instance()->Rebuild();
}
BENCHMARK(BM_NavMeshFromMemoryCache)->Unit(benchmark::kMillisecond);

// One frame (1/60 s) of the crowd with n agents walking between random points of a 100 m map.
void BM_CrowdFrame(benchmark::State& state) {
    sf::Log::SetStderr(false);
    sf::Engine engine;
    std::mt19937 rng(5);
    BuildArena(100.f, 60, rng);
    sf::NavSystem::Instance()->Rebuild();
    std::uniform_real_distribution<float> pos(-45.f, 45.f);
    const int n = int(state.range(0));
    std::vector<sf::NavAgent*> agents;
    // Random spots can fall inside a box. Such an agent is off the mesh, so it is destroyed and
    // another spot drawn until exactly n agents stand on it.
    while (int(agents.size()) < n) {
        auto* go = sf::SceneManager::CreateGameObject("Agent");
        go->transform().SetPosition({pos(rng), 0, pos(rng)});
        auto* a = go->AddComponent<sf::NavAgent>();
        if (!a->IsOnNavMesh()) {
            sf::SceneManager::Destroy(go);
            continue;
        }
        a->SetDestination({pos(rng), 0, pos(rng)});
        agents.push_back(a);
    }
    sf::NavSystem* nav = sf::NavSystem::Instance();
    // Half a second of untimed steps gets the agents under way before measuring.
    for (int i = 0; i < 30; ++i) nav->Advance(1.f / 60);
    // Every 60th frame a tenth of the agents are sent elsewhere, starting 7 places further on each
    // time. With 30 agents, frame 60 picks 7, 8 and 9, and frame 120 picks 14, 15 and 16.
    int frame = 0;
    for (auto _ : state) {
        nav->Advance(1.f / 60);
        // New destinations now and then keep path finding in the measured work.
        if (++frame % 60 == 0)
            for (int i = 0; i < n / 10; ++i) agents[(frame / 60 * 7 + i) % n]->SetDestination({pos(rng), 0, pos(rng)});
    }
    // Frame time divided by n: 600 us for 300 agents shows as 2 us.
    state.counters["per_agent"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdFrame)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
