// What corpses cost: a fight of 10 armed NPCs (nobody dies, so the figures hold still) on a
// 200 m floor beside a pile of stickman ragdolls dropped around the player, as a fight leaves
// them, timed once they have had 8 simulated seconds to fall and settle. Compare the rows: a
// pile that has come to rest should add nothing to the frame. The awake counter is the mean
// number of ragdoll bodies physics still simulates while timed. The falling rows time the other
// part of a corpse's life: the first two seconds after a fight's worth of them have dropped at
// once, from the frame they appear, per frame.

#include "BenchSetup.h"

#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <vector>

namespace {

// Rings of bodies close enough to fall onto each other.
void DropCorpses(int corpses, std::vector<sf::GameObject*>* out = nullptr) {
    for (int i = 0; i < corpses; ++i) {
        const float r = 0.6f + 0.14f * float(i), a = float(i) * 2.4f;
        const glm::vec3 at(r * std::sin(a), 0.2f + 0.3f * float(i % 3), r * std::cos(a));
        sf::GameObject* go = sf::SceneManager::Instantiate("Game/Ragdoll", at, glm::angleAxis(a, glm::vec3(0, 1, 0)));
        if (out) out->push_back(go);
    }
}

void BM_CorpsePile(benchmark::State& state) {
    const int corpses = int(state.range(0));
    benchsetup::NpcArena arena(10);
    // The player stands by the pile, so the corpses stay (they go only once out of its sight).
    GameModel::FrontPoint = arena.player;
    DropCorpses(corpses);
    arena.Frames(8 * 60);
    double awake = 0;
    for (auto _ : state) {
        arena.engine->Step(1.f / 60.f);
        state.PauseTiming();
        for (auto* rb : sf::SceneManager::FindObjectsOfType<sf::Rigidbody>())
            if (!rb->IsSleeping() && !rb->IsKinematic()) awake += 1;
        state.ResumeTiming();
    }
    state.counters["awake"] = benchmark::Counter(awake / double(state.iterations()));
}
BENCHMARK(BM_CorpsePile)->ArgName("corpses")->Arg(0)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_CorpsesFalling(benchmark::State& state) {
    const int corpses = int(state.range(0));
    constexpr int FALL_FRAMES = 2 * 60;
    benchsetup::NpcArena arena(10);
    GameModel::FrontPoint = arena.player;
    std::vector<sf::GameObject*> dropped;
    double awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DropCorpses(corpses, &dropped);
        state.ResumeTiming();
        for (int f = 0; f < FALL_FRAMES; ++f) arena.engine->Step(1.f / 60.f);
        state.PauseTiming();
        for (auto* rb : sf::SceneManager::FindObjectsOfType<sf::Rigidbody>())
            if (!rb->IsSleeping() && !rb->IsKinematic()) awake += 1;
        for (auto* go : dropped) sf::SceneManager::Destroy(go);
        dropped.clear();
        arena.engine->Step(1.f / 60.f);
        state.ResumeTiming();
    }
    state.counters["per_frame"] = benchmark::Counter(double(FALL_FRAMES) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Bodies still simulated when the two seconds are up.
    state.counters["awake_after"] = benchmark::Counter(awake / double(state.iterations()));
}
BENCHMARK(BM_CorpsesFalling)->ArgName("corpses")->Arg(0)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
