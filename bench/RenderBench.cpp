// One frame of the full arena drawn and presented: "Survival" after 90 simulated seconds of the
// bot playing, then held still and drawn again and again at 1280 x 720, with and without the
// HUD. The simulation does not move while timed, so two builds can be compared on the same
// picture. Needs a display: run under xvfb-run (on a software rasteriser, pin it to the cores
// being measured, as with taskset -c 0,1 and LP_NUM_THREADS=2).

#include "BenchSetup.h"

#include "flow/Bot.h"
#include "platform/gui/GuiDrawer.h"
#include "platform/gui/ImGuiLayer.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace {

void BM_ArenaFrameDrawn(benchmark::State& state) {
    const bool hud = state.range(0) != 0;
    benchsetup::FreshContent();
    sf::Engine engine;
    sf::Window window;
    if (!benchsetup::OpenWindow(window, state)) return;
    std::string error;
    sf::Renderer renderer;
    if (!renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<sf::ImGuiLayer> imgui;
    std::unique_ptr<sf::GuiDrawer> gui;
    if (hud) {
        imgui = std::make_unique<sf::ImGuiLayer>();
        if (!imgui->Init(window.Handle(), window.Context(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        gui = std::make_unique<sf::GuiDrawer>(*imgui);
        renderer.SetOverlay([layer = imgui.get()](int w, int h) { layer->Frame(w, h); });
    }
    sf::SceneManager::LoadSceneNow("Survival");
    if (Bot* bot = Bot::Get()) bot->SetActive(true);
    for (int i = 0; i < 90 * 60; ++i) engine.Step(1.f / 60.f);
    for (auto _ : state) {
        renderer.Render(window.Width(), window.Height());
        window.Swap();
    }
    auto& stats = renderer.LastStats();
    state.counters["triangles"] = stats.triangles;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["frames_per_wall_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArenaFrameDrawn)->ArgName("hud")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace
