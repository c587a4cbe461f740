// Engine layer costs: the lifecycle's per-object overhead and delayed calls.

#include "platform/engine/Engine.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <benchmark/benchmark.h>

namespace {

// Measures two engine costs with tiny components: one whose update does almost nothing, so that
// the frame time is mostly lifecycle overhead, and one that counts calls made to it by name after
// a delay. The first benchmark keeps one scene and steps it repeatedly. The second builds a new
// engine for each iteration and times only the scheduling and the frames that run the calls.
class BenchSpinner : public sf::Component {
    SF_COMPONENT(BenchSpinner)
public:
    void Update() override { angle += sf::Time::DeltaTime() * 90.f; }
    float angle = 0;
};

class BenchCallee : public sf::Component {
    SF_COMPONENT(BenchCallee)
public:
    // Registers the method under the name that the benchmark passes to Invoke.
    void Reflect(sf::Reflector& r) override { r.Method("Hit", &BenchCallee::Hit); }
    void Hit() { ++hits; }
    int hits = 0;
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    sf::Engine engine;
    const int n = int(state.range(0));
    auto* root = sf::SceneManager::CreateGameObject("Root");
    for (int i = 0; i < n; ++i) {
        auto* go = sf::SceneManager::CreateGameObject("Obj", &root->transform());
        go->AddComponent<BenchSpinner>();
    }
    engine.Step(1.f / 60.f);  // Start
    for (auto _ : state) engine.Step(1.f / 60.f);
    // The inverted rate is time divided by iterations and by n: a 50 us frame with 1000 objects
    // shows as 50 ns.
    state.counters["ns_per_object_per_frame"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ScheduleAndRunDelayedCalls(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            sf::Engine engine;
            auto* go = sf::SceneManager::CreateGameObject("Callee");
            auto* c = go->AddComponent<BenchCallee>();
            state.ResumeTiming();
            // Delays run from 0 to 0.099 s, so 10000 calls fall on 100 different delays, 100 calls
            // each. The seven frames below cover about 0.117 s.
            for (int i = 0; i < n; ++i) c->Invoke("Hit", 0.001f * float(i % 100));
            // 0.1 s of frames runs every call.
            for (int f = 0; f < 7; ++f) engine.Step(1.f / 60.f);
            benchmark::DoNotOptimize(c->hits);
            // Paused before the scope closes, so that destroying the engine and its scene is not
            // timed.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScheduleAndRunDelayedCalls)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
