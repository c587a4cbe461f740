// Arena HUD costs: building the shipped HUD (done at every arena load, so after every death),
// one frame of its refresh with the bars, labels, mission panel and overlays live, and the test
// for a panel covering the screen that the player makes every frame of play.

#include "core/GameModel.h"
#include "core/WeaponsModel.h"
#include "platform/content/Assets.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/gui/GuiSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

struct ShippedContent {
    ShippedContent() {
        sf::Log::SetStderr(false);
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        sf::Resources::ClearCache();
        GameModel::ResetStaticState();
        WeaponsModel::Init();
    }
    ~ShippedContent() {
        GameModel::ResetStaticState();
        sf::Resources::ClearCache();
        sf::Assets::SetRoot("");
    }
};

void BM_BuildSurvivalHud(benchmark::State& state) {
    ShippedContent content;
    sf::Engine engine;
    for (auto _ : state) {
        auto* hud = sf::SceneManager::Instantiate("UI/SurvivalHUD");
        benchmark::DoNotOptimize(hud);
        state.PauseTiming();
        sf::SceneManager::Destroy(hud);
        engine.Step(1.f / 60.f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildSurvivalHud)->Unit(benchmark::kMicrosecond);

void BM_SurvivalHudFrame(benchmark::State& state) {
    ShippedContent content;
    sf::Engine engine;
    sf::SceneManager::Instantiate("UI/SurvivalHUD");
    GameModel::AddHealth(1.f);
    GameModel::SetFood(1.f);
    engine.Step(1.f / 60.f);
    int frame = 0;
    for (auto _ : state) {
        // A busy match: the clock, scores and a kill every few frames keep the labels changing.
        GameModel::MatchTimer = float(frame);
        GameModel::ScoreRed = frame / 7;
        if (++frame % 10 == 0) GameModel::OnKillStickmanInvoke();
        engine.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_SurvivalHudFrame)->Unit(benchmark::kMicrosecond);

void BM_SurvivalHudModalTest(benchmark::State& state) {
    ShippedContent content;
    sf::Engine engine;
    sf::SceneManager::Instantiate("UI/SurvivalHUD");
    engine.Step(1.f / 60.f);
    for (auto _ : state) benchmark::DoNotOptimize(sf::GuiSystem::ModalShown());
}
BENCHMARK(BM_SurvivalHudModalTest)->Unit(benchmark::kMicrosecond);

}  // namespace
