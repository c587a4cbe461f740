// One frame of the full arena drawn and presented: "Survival" after 90 simulated seconds of the
// bot playing, then held still and drawn again and again at 1280 x 720. The simulation does not
// move while timed, so two builds can be compared on the same picture. Needs a display: run under
// xvfb-run (on a software rasteriser, pin it to the cores being measured, as with taskset -c 0,1
// and LP_NUM_THREADS=2).
//
// BM_ArenaFrameDrawn draws the scene with the HUD left out (0), with it (1), or with it but none
// of its labels (2): 1 - 0 is the HUD's share of a drawn frame, 1 - 2 its text's.
// BM_ArenaHudDrawn draws the same HUD over a cleared frame with no scene at all, so its cost
// stands alone: nothing (0), the HUD without labels (1), the whole HUD (2), and ImGui's frame
// with nothing of the HUD in it (3: what the layer costs before anything is drawn).
// Beside the wall time each reports process_cpu_ms: the CPU time of every thread of the process
// (the rasteriser's included) per frame, which a busy machine disturbs far less than wall time.

#include "BenchSetup.h"

#include "flow/Bot.h"
#include "platform/console/Console.h"
#include "platform/gui/GuiDrawer.h"
#include "platform/gui/ImGuiLayer.h"
#include "platform/gui/Text.h"
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <ctime>
#include <memory>

namespace {

// A window, the renderer, the HUD's drawer when asked for, and the arena after 90 s of the bot.
struct DrawnArena {
    bool Open(benchmark::State& state, bool hud) {
        benchsetup::FreshContent();
        engine = std::make_unique<sf::Engine>();
        if (!benchsetup::OpenWindow(window, state)) return false;
        std::string error;
        renderer = std::make_unique<sf::Renderer>();
        if (!renderer->Init(error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        if (hud) {
            imgui = std::make_unique<sf::ImGuiLayer>();
            if (!imgui->Init(window.Handle(), window.Context(), error)) {
                state.SkipWithError(error.c_str());
                return false;
            }
            gui = std::make_unique<sf::GuiDrawer>(*imgui);
            renderer->SetOverlay([layer = imgui.get()](int w, int h) { layer->Frame(w, h); });
        }
        sf::SceneManager::LoadSceneNow("Survival");
        if (Bot* bot = Bot::Get()) bot->SetActive(true);
        for (int i = 0; i < 90 * 60; ++i) engine->Step(1.f / 60.f);
        return true;
    }
    // Every label of the HUD off: the drawer skips disabled components.
    static void HideLabels() {
        for (sf::Text* t : sf::SceneManager::FindObjectsOfType<sf::Text>()) t->SetEnabled(false);
    }
    ~DrawnArena() {
        renderer.reset();
        gui.reset();
        imgui.reset();
        engine.reset();
    }
    std::unique_ptr<sf::Engine> engine;
    sf::Window window;
    std::unique_ptr<sf::Renderer> renderer;
    std::unique_ptr<sf::ImGuiLayer> imgui;
    std::unique_ptr<sf::GuiDrawer> gui;
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Call before the timed loop and after it.
struct ProcessCpu {
    double start = ProcessCpuMs();
    void Report(benchmark::State& state) const {
        state.counters["frames_per_wall_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        if (state.iterations() > 0) state.counters["process_cpu_ms"] = (ProcessCpuMs() - start) / double(state.iterations());
    }
};

void BM_ArenaFrameDrawn(benchmark::State& state) {
    const int mode = int(state.range(0));
    DrawnArena arena;
    if (!arena.Open(state, mode != 0)) return;
    if (mode == 2) DrawnArena::HideLabels();
    const ProcessCpu cpu;
    for (auto _ : state) {
        arena.renderer->Render(arena.window.Width(), arena.window.Height());
        arena.window.Swap();
    }
    auto& stats = arena.renderer->LastStats();
    state.counters["triangles"] = stats.triangles;
    state.counters["draw_calls"] = stats.drawCalls;
    if (arena.gui) state.counters["ui_items"] = arena.gui->LastItemCount();
    cpu.Report(state);
}
BENCHMARK(BM_ArenaFrameDrawn)->ArgName("hud")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

void BM_ArenaHudDrawn(benchmark::State& state) {
    const int mode = int(state.range(0));
    DrawnArena arena;
    if (!arena.Open(state, true)) return;
    if (mode == 1) DrawnArena::HideLabels();
    if (mode == 3) sf::Console::Execute("ui_draw 0");
    const int w = arena.window.Width(), h = arena.window.Height();
    const ProcessCpu cpu;
    for (auto _ : state) {
        glViewport(0, 0, w, h);
        glClearColor(0.3f, 0.4f, 0.5f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (mode != 0) arena.imgui->Frame(w, h);
        arena.window.Swap();
    }
    state.counters["ui_items"] = arena.gui->LastItemCount();
    cpu.Report(state);
}
BENCHMARK(BM_ArenaHudDrawn)->ArgName("hud")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace
