// The whole arena: "Survival" headless with the bot playing and the spawner keeping the arena
// filled, timed frame by frame after 90 simulated seconds of play. The NPCs counter is the mean
// number alive while timed (the bot thins them out); the per-NPC parts, target choice and the
// sight ray, are timed on their own in NpcBench.

#include "core/GameModel.h"
#include "flow/Bot.h"
#include "platform/content/Assets.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SurvivalFrameWithBot(benchmark::State& state) {
    sf::Log::SetStderr(false);
    sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
    sf::Resources::ClearCache();
    sf::SceneIndex::Clear();
    GameModel::ResetStaticState();
    sf::Engine engine;
    sf::Random::Seed(7);
    sf::NavSystem::SetCacheDirectory("");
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
