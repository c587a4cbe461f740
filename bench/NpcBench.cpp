// Armed stickman costs: a whole frame of an arena of N fighting NPCs (navmesh walking, one sight
// ray per NPC per frame, shooting), the cost of one more living NPC fitted over arenas of 10, 30
// and 100 in one run, and the two per-NPC parts on their own — the closest-target walk over the
// NPC list and one sight test.

#include "BenchSetup.h"

#include <chrono>
#include <memory>
#include <vector>

namespace {

using benchsetup::NpcArena;

void BM_NpcArenaFrame(benchmark::State& state) {
    NpcArena arena(int(state.range(0)));
    for (auto _ : state) arena.engine->Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NpcArenaFrame)->Arg(10)->Arg(30)->Arg(100)->ArgName("npcs")->Unit(benchmark::kMicrosecond);

// The frame time of arenas of 10, 30 and 100 NPCs, 600 frames each, and the least-squares slope
// through them: what one more living NPC costs a frame, without what every frame pays anyway.
void BM_NpcCostPerNpc(benchmark::State& state) {
    const int sizes[] = {10, 30, 100};
    double us[3] = {};
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            NpcArena arena(sizes[k]);
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 600; ++i) arena.engine->Step(1.f / 60.f);
            us[k] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 600;
        }
        state.SetIterationTime((us[0] + us[1] + us[2]) * 600 * 1e-6);
    }
    double mx = 0, my = 0;
    for (int k = 0; k < 3; ++k) mx += sizes[k] / 3.0, my += us[k] / 3.0;
    double sxy = 0, sxx = 0;
    for (int k = 0; k < 3; ++k) sxy += (sizes[k] - mx) * (us[k] - my), sxx += (sizes[k] - mx) * (sizes[k] - mx);
    state.counters["frame_us_10"] = us[0];
    state.counters["frame_us_30"] = us[1];
    state.counters["frame_us_100"] = us[2];
    state.counters["us_per_npc"] = sxy / sxx;
}
BENCHMARK(BM_NpcCostPerNpc)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NpcFindClosestTarget(benchmark::State& state) {
    NpcArena arena(int(state.range(0)));
    EnemyStickman* npc = arena.npcs.front();
    for (auto _ : state) {
        npc->FindClosestTarget();
        benchmark::DoNotOptimize(npc->Target());
    }
}
BENCHMARK(BM_NpcFindClosestTarget)->Arg(30)->ArgName("npcs");

void BM_NpcSightTest(benchmark::State& state) {
    NpcArena arena(30);
    EnemyStickman* npc = arena.npcs.front();
    for (auto _ : state) {
        npc->UpdateCanSeeTarget();
        benchmark::DoNotOptimize(npc->CanSeeTarget());
    }
}
BENCHMARK(BM_NpcSightTest);

}  // namespace
