// The cold start path, phase by phase: loading "Survival" with no navmesh in memory or in a data
// directory (the scene's objects, then its navmesh — built, or read from the assets when
// shipped), and in a window: opening it with its GL context, setting up the renderer and the
// UI layer, and the first frame stepped, drawn and shown. Counters are milliseconds per phase.
//
// The first window a process opens also loads the GL driver, which later ones find loaded; run
// this one alone (--benchmark_filter=ColdStart) for figures a player would see, under xvfb-run,
// pinned as a player's machine would be (LP_NUM_THREADS=2 taskset -c 0,1).

#include "BenchSetup.h"

#include "platform/gui/GuiDrawer.h"
#include "platform/gui/ImGuiLayer.h"
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <chrono>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds per phase, summed over iterations and reported as their means.
struct Phases {
    std::map<std::string, double> ms;
    void Add(const std::string& name, Clock::time_point from, Clock::time_point to) {
        ms[name] += std::chrono::duration<double, std::milli>(to - from).count();
    }
    void Report(benchmark::State& state) const {
        for (auto& [name, total] : ms) state.counters[name] = total / double(state.iterations());
    }
};

void BM_ColdStartHeadless(benchmark::State& state) {
    Phases phases;
    for (auto _ : state) {
        benchsetup::FreshContent();
        const auto t0 = Clock::now();
        sf::Engine engine;
        sf::SceneManager::LoadSceneNow("Survival");
        const auto t1 = Clock::now();
        engine.Step(1.f / 60.f);
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        phases.Add("load_ms", t0, t1);
        phases.Add("first_step_ms", t1, t2);
        // The navmesh on its own, as the load above got it (built, or read from a file).
        const auto n0 = Clock::now();
        sf::NavSystem::ClearMemoryCache();
        sf::NavSystem::Instance()->Rebuild();
        phases.Add("navmesh_ms", n0, Clock::now());
    }
    phases.Report(state);
}
BENCHMARK(BM_ColdStartHeadless)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ColdStartWindowed(benchmark::State& state) {
    Phases phases;
    for (auto _ : state) {
        benchsetup::FreshContent();
        const auto t0 = Clock::now();
        sf::Engine engine;
        sf::Window window;
        if (!benchsetup::OpenWindow(window, state)) return;
        const auto t1 = Clock::now();
        std::string error;
        sf::Renderer renderer;
        sf::ImGuiLayer imgui;
        if (!renderer.Init(error) || !imgui.Init(window.Handle(), window.Context(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        sf::GuiDrawer gui(imgui);
        renderer.SetOverlay([&imgui](int w, int h) { imgui.Frame(w, h); });
        const auto t2 = Clock::now();
        sf::SceneManager::LoadSceneNow("Survival");
        const auto t3 = Clock::now();
        engine.Step(1.f / 60.f);
        renderer.Render(window.Width(), window.Height());
        window.Swap();
        glFinish();  // shown: the driver has drawn it
        const auto t4 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t4 - t0).count());
        phases.Add("window_ms", t0, t1);
        phases.Add("gl_setup_ms", t1, t2);
        phases.Add("load_ms", t2, t3);
        phases.Add("first_frame_ms", t3, t4);
    }
    phases.Report(state);
}
BENCHMARK(BM_ColdStartWindowed)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
