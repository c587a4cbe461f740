// Physics query costs: ray casts against an arena of static boxes, one at a time and as the
// 17-ray fan of the player's line of fire.

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A 400 m floor with n boxes of 1 to 4 m scattered over it.
void BuildArena(int n, std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-190.f, 190.f), size(1.f, 4.f);
    // A slab 1 m thick centred at y = -0.5 has its top at y = 0, the level the boxes stand on.
    auto* floor = sf::SceneManager::CreateGameObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<sf::BoxCollider>()->SetSize({400, 1, 400});
    for (int i = 0; i < n; ++i) {
        auto* go = sf::SceneManager::CreateGameObject("Box");
        // Doubling the draw makes heights of 2 to 8 m: a draw of 1.5 gives h = 3 and a centre at
        // 1.5, so the box rests on the floor.
        float h = size(rng) * 2;
        go->transform().SetPosition({pos(rng), h / 2, pos(rng)});
        go->AddComponent<sf::BoxCollider>()->SetSize({size(rng), h, size(rng)});
    }
    // No engine step runs in these benchmarks, so the new positions must be handed to physics
    // here, before the first cast.
    sf::Physics::SyncTransforms();
}

void BM_RaycastSingle(benchmark::State& state) {
    sf::Log::SetStderr(false);
    sf::Engine engine;
    std::mt19937 rng(7);
    BuildArena(int(state.range(0)), rng);
    std::uniform_real_distribution<float> pos(-180.f, 180.f), angle(0.f, 6.2831853f);
    int hits = 0;
    for (auto _ : state) {
        float a = angle(rng);
        sf::RaycastHit hit;
        // The ray is level at 1 m, under the top of even the lowest box (2 m) and clear of the
        // floor, so only boxes count as hits.
        hits += sf::Physics::Raycast({pos(rng), 1.f, pos(rng)}, {std::sin(a), 0, std::cos(a)}, 400.f, hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastSingle)->Arg(300);

void BM_RaycastFan17(benchmark::State& state) {
    sf::Log::SetStderr(false);
    sf::Engine engine;
    std::mt19937 rng(7);
    BuildArena(int(state.range(0)), rng);
    std::uniform_real_distribution<float> pos(-180.f, 180.f), angle(0.f, 6.2831853f);
    for (auto _ : state) {
        const glm::vec3 p(pos(rng), 0.f, pos(rng));
        const float a = angle(rng);
        const glm::vec3 f(std::sin(a), 0, std::cos(a));
        // The origin is at y = 0, so k is the ray's height: -9 to -2 pass beneath the floor slab,
        // while 1 to 7 cross the space where boxes stand.
        for (int k = -9; k <= 7; ++k) {
            sf::RaycastHit hit;
            benchmark::DoNotOptimize(sf::Physics::Raycast(p + glm::vec3(0, k, 0), f, 400.f, hit));
        }
    }
    // Counts rays rather than fans, so items per second compare directly with BM_RaycastSingle.
    state.SetItemsProcessed(state.iterations() * 17);
}
BENCHMARK(BM_RaycastFan17)->Arg(300);

}  // namespace
