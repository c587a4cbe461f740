// Creating objects from templates: what the frame pays each time a shot leaves an impact, a
// dead NPC leaves a coin and a corpse, or the spawner sends another NPC. Instances are made and
// destroyed in turn, so the figures are the making alone plus its lifecycle.

#include "BenchSetup.h"

namespace {

void BM_InstantiateTemplate(benchmark::State& state, const char* path) {
    benchsetup::FreshContent();
    sf::Engine engine;
    sf::SceneManager::Destroy(sf::SceneManager::Instantiate(path));  // parsed once, as in play
    engine.Step(1.f / 60.f);
    for (auto _ : state) {
        sf::GameObject* go = sf::SceneManager::Instantiate(path);
        benchmark::DoNotOptimize(go);
        state.PauseTiming();
        sf::SceneManager::Destroy(go);
        engine.Step(1.f / 60.f);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_InstantiateTemplate, BulletImpact, "Game/BulletImpact")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateTemplate, PickupCoin, "Game/PickupCoin")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateTemplate, Ragdoll, "Game/Ragdoll")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateTemplate, EnemyBlue, "Game/EnemyBlue")->Unit(benchmark::kMicrosecond);

}  // namespace
