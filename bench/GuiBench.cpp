// User-interface costs: hit tests over a HUD-sized canvas and a frame of pointer routing.

#include "platform/content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

using sf::json;

// n panels of 4 buttons with a caption each, tiled over the screen.
void BuildHud(int panels) {
    json children = json::array();
    for (int i = 0; i < panels; ++i) {
        json buttons = json::array();
        for (int b = 0; b < 4; ++b)
            buttons.push_back({{"name", "B" + std::to_string(b)},
                               {"components",
                                {{{"type", "RectTransform"}, {"_anchorMin", {0.25 * b, 0}}, {"_anchorMax", {0.25 * b + 0.25, 1}}, {"_sizeDelta", {-4, -4}}},
                                 {{"type", "Image"}},
                                 {{"type", "Button"}}}},
                               {"children", {{{"name", "Caption"}, {"components", {{{"type", "Text"}, {"_text", "x"}}}}}}}});
        float x = float(i % 8) * 240.f, y = float(i / 8) * 60.f;
        children.push_back({{"name", "P" + std::to_string(i)},
                            {"components",
                             {{{"type", "RectTransform"}, {"_anchorMin", {0, 0}}, {"_anchorMax", {0, 0}}, {"_pivot", {0, 0}},
                               {"_sizeDelta", {240, 60}}, {"_anchoredPosition", {x, y}}},
                              {{"type", "Image"}},
                              {{"type", "CanvasGroup"}}}},
                            {"children", buttons}});
    }
    json root = {{"name", "HUD"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}};
    sf::SceneManager::Place(sf::ContentLoader::BuildNode(root, "bench"));
}

void BM_RaycastHud(benchmark::State& state) {
    sf::Engine engine;
    BuildHud(int(state.range(0)));
    engine.Step(1.f / 60.f);
    float x = 0;
    for (auto _ : state) {
        x = x > 1900 ? 0 : x + 37;
        benchmark::DoNotOptimize(sf::GuiSystem::Raycast({x, 500}));
    }
    state.counters["elements"] = double(state.range(0) * 13 + 1);
}
BENCHMARK(BM_RaycastHud)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond);

// Two fingers held and moving (stick and strip) plus a tap every frame: the busiest a HUD gets.
void BM_FrameRoutingThreeFingers(benchmark::State& state) {
    sf::Engine engine;
    BuildHud(int(state.range(0)));
    engine.Step(1.f / 60.f);
    sf::Input::QueueTouch(1, {100, 100}, sf::TouchPhase::Began);
    sf::Input::QueueTouch(2, {900, 300}, sf::TouchPhase::Began);
    engine.Step(1.f / 60.f);
    float d = 0;
    int tapper = 3;
    for (auto _ : state) {
        d = d > 50 ? 0 : d + 1;
        sf::Input::QueueTouch(1, {100 + d, 100}, sf::TouchPhase::Moved);
        sf::Input::QueueTouch(2, {900, 300 + d}, sf::TouchPhase::Moved);
        sf::Input::QueueTouch(tapper, {1500, 200}, sf::TouchPhase::Ended);  // last frame's tap lifts
        tapper = tapper == 3 ? 4 : 3;
        sf::Input::QueueTouch(tapper, {1500, 200}, sf::TouchPhase::Began);
        engine.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_FrameRoutingThreeFingers)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// The same HUD with no pointer at all: what the frame costs before any routing.
void BM_FrameIdleHud(benchmark::State& state) {
    sf::Engine engine;
    BuildHud(int(state.range(0)));
    engine.Step(1.f / 60.f);
    for (auto _ : state) engine.Step(1.f / 60.f);
}
BENCHMARK(BM_FrameIdleHud)->Arg(20)->Unit(benchmark::kMicrosecond);
}  // namespace
