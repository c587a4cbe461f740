// The whole arena: "Survival" headless with the bot playing and the spawner keeping the arena
// filled, timed frame by frame after 90 simulated seconds of play. The NPCs counter is the mean
// number alive while timed (the bot thins them out); the per-NPC parts, target choice and the
// sight ray, are timed on their own in NpcBench.

#include "BenchSetup.h"

#include "flow/Bot.h"

namespace {

void BM_SurvivalFrameWithBot(benchmark::State& state) {
    benchsetup::FreshContent();
    sf::Engine engine;
    sf::SceneManager::LoadSceneNow("Survival");
    if (Bot* bot = Bot::Get()) bot->SetActive(true);
    const float dt = 1.f / 60.f;
    for (int i = 0; i < 90 * 60; ++i) engine.Step(dt);
    double npcs = 0;
    for (auto _ : state) {
        engine.Step(dt);
        npcs += double(GameModel::EnemiesList.size());
    }
    state.counters["npcs"] = benchmark::Counter(npcs / double(state.iterations()));
    state.counters["frames_per_wall_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SurvivalFrameWithBot)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
