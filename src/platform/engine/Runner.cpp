/*
 * Drives a whole run from its configuration to an exit status, or checks the content without
 * playing. Run first opens what the engine relies on (log, random seed, trace, settings), then
 * makes the engine, loads the first scene and, unless headless, builds the window, renderer and
 * overlay. Each pass of its loop polls the window, chooses the frame time, steps the engine, then
 * draws and swaps. The engine and everything on screen live in an inner block, so they are gone
 * before the trace, settings and log that they may use are closed.
 */
#include "platform/engine/Runner.h"

#include "platform/console/Console.h"
#include "platform/content/JsonFile.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/device/Device.h"
#include "platform/device/UserOptions.h"
#include "platform/content/Assets.h"
#include "platform/engine/ContentCheck.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameStats.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/gui/DevTools.h"
#include "platform/gui/GuiDrawer.h"
#include "platform/gui/ImGuiLayer.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/log/Log.h"
#include "platform/nav/NavSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/trace/Trace.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace sf {
namespace {

void RegisterEngineCommands() {
    Console::Register("timescale <s>", "sets the time scale (0 pauses)", [](const std::vector<std::string>& a) {
        float s;
        // The order of the tests matters: s has no value until ParseFloat has succeeded, so the
        // range is checked last.
        if (a.size() != 1 || !Console::ParseFloat(a[0], s) || s < 0 || s > Time::MaxTimeScale)
            return ConsoleResult::Fail(fmt::format("Usage: timescale <s>, s from 0 to {}", Time::MaxTimeScale));
        Time::SetTimeScale(s);
        return ConsoleResult::Ok("time scale " + a[0]);
    });
    Console::Register("scene <name>", "loads a scene at the end of the frame", [](const std::vector<std::string>& a) {
        if (a.size() != 1) return ConsoleResult::Fail("Usage: scene <name>");
        if (!SceneManager::SceneExists(a[0])) return ConsoleResult::Fail("no scene named \"" + a[0] + "\"");
        SceneManager::LoadScene(a[0]);
        return ConsoleResult::Ok("loading " + a[0]);
    });
    Console::Register("call <object> <Type.Method>", "calls a registered method of a component (development runs)",
                      [](const std::vector<std::string>& a) {
                          if (a.size() != 2) return ConsoleResult::Fail("Usage: call <object> <Type.Method>");
                          GameObject* go = GameObject::Find(a[0]);
                          if (!go) return ConsoleResult::Fail("no active object named \"" + a[0] + "\"");
                          // The first dot splits the argument: "Door.Open" gives the type "Door"
                          // and the method "Open". Both must match the registered names exactly.
                          size_t dot = a[1].find('.');
                          if (dot == std::string::npos) return ConsoleResult::Fail("Usage: call <object> <Type.Method>");
                          std::string type = a[1].substr(0, dot), method = a[1].substr(dot + 1);
                          for (auto& c : go->Components())
                              if (type == c->TypeName()) {
                                  // The first component of the type decides the outcome: if it
                                  // lacks the method the command fails, and a later component of
                                  // the same type is not tried.
                                  if (!c->HasMethod(method)) return ConsoleResult::Fail(type + " has no method " + method);
                                  c->CallMethod(method);
                                  return ConsoleResult::Ok("called " + a[1] + " on " + go->Name());
                              }
                          return ConsoleResult::Fail("\"" + go->Name() + "\" has no " + type);
                      },
                      true);
    Console::Register("quit", "ends the run after this frame", [](const std::vector<std::string>&) {
        Device::Quit();
        return ConsoleResult::Ok("quitting");
    });
}

}  // namespace

// A variable that is set but empty counts as unset. With neither variable usable, the folder is
// relative to the working directory.
std::string Runner::DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/stickfront";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/stickfront";
    return ".stickfront";
}

int Runner::CheckContent(const Hooks& hooks) {
    Log::SetStderr(false);
    // The game's components may read settings while they load; the player's own stay untouched.
    SettingsStore store(":memory:");
    SettingsStore::SetInstance(&store);
    Device::Reset();
    // The same commands and game hook as in Run are handed over as a callback. A hook may be left
    // empty, and calling an empty std::function throws, hence the test before each call.
    ContentCheck::Result result = ContentCheck::Run([&hooks] {
        RegisterEngineCommands();
        if (hooks.beforeFirstScene) hooks.beforeFirstScene();
    });
    // The store is a local, so the global pointer to it is cleared before it goes out of scope.
    SettingsStore::SetInstance(nullptr);
    for (const std::string& e : result.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    std::printf("check-content: %d files under %s, %zu error%s\n", result.files, Assets::Root().c_str(), result.errors.size(),
                result.errors.size() == 1 ? "" : "s");
    std::fflush(stdout);
    return result.errors.empty() ? 0 : 1;
}

// Start-up failures print an error and return 1 at once, without a summary. After the loop has
// begun, a failure is noted in status instead, and the run still reaches its closing output.
int Runner::Run(const RunConfig& cfg, const Hooks& hooks) {
    using Clock = std::chrono::steady_clock;
    std::string dataDir = cfg.dataDir.empty() ? DefaultDataDir() : cfg.dataDir;
    Log::SetStderr(!cfg.quietLog);
    Log::Open(dataDir);
    Device::SetPersistentDataPath(dataDir);

    // A given seed of 0 is used as it is, because the test is whether there is a value. Otherwise
    // the low 32 bits of the clock serve, and the line printed below lets the run be repeated.
    uint64_t seed = cfg.seed ? *cfg.seed : uint64_t(Clock::now().time_since_epoch().count()) & 0xFFFFFFFFull;
    Random::Seed(seed);
    std::printf("stickfront %s: seed %llu%s\n", STICKFRONT_VERSION, (unsigned long long)seed,
                cfg.seed ? "" : " (repeat this run with --seed)");
    std::fflush(stdout);

    if (!cfg.trace.empty() && !Trace::Open(cfg.trace, cfg.traceEvery)) {
        std::fprintf(stderr, "error: cannot write the trace file %s\n", cfg.trace.c_str());
        return 1;
    }

    // Declared outside the engine's block so that it outlives the engine; components can still
    // reach the settings while they are being destroyed.
    auto store = std::make_unique<SettingsStore>(dataDir + "/settings.db");
    SettingsStore::SetInstance(store.get());
    // Built navmeshes are kept beside the settings, so each content version builds them once.
    NavSystem::SetCacheDirectory(dataDir + "/navmesh");
    // The shipped scenes' meshes: installed with the assets, or where this build baked them.
    NavSystem::SetShippedDirectories({Assets::Path("navmesh"), STICKFRONT_BUILT_NAVMESH});

    std::unique_ptr<InputScript> script;
    std::string sceneName;
    // The scene name and the input script are checked before the engine or a window exists, so a
    // mistyped argument ends the run early. Reading either may throw, which is reported the same
    // way.
    try {
        SceneIndex::Clear();
        Resources::ClearCache();
        sceneName = cfg.scene.empty() ? SceneIndex::First() : cfg.scene;
        if (!SceneIndex::Resolve(sceneName)) {
            std::fprintf(stderr, "error: unknown scene \"%s\" (see assets/scenes/index.json)\n", sceneName.c_str());
            Trace::Close();
            return 1;
        }
        if (!cfg.script.empty()) {
            script = std::make_unique<InputScript>();
            script->Load(cfg.script);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        Trace::Close();
        return 1;
    }

    // Becomes 1 when the run's screenshot cannot be saved or when the game quits with an error.
    int status = 0;
    {
        Engine engine;
        // The reset comes before the run's own flags are set, so that it cannot undo them.
        Device::Reset();
        Device::SetDevelopmentRun(cfg.dev);
        Device::SetHeadless(cfg.headless);
        Console::SetDevelopment(cfg.dev);
        RegisterEngineCommands();
        InputBindings::Load(dataDir);
        UserOptions::Load();
        if (hooks.beforeFirstScene) hooks.beforeFirstScene();
        try {
            // Loads at once: no frame is running yet whose end could carry out a delayed load, and
            // the hook after it needs the scene in place.
            SceneManager::LoadSceneNow(sceneName);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error: %s\n", e.what());
            Trace::Close();
            return 1;
        }
        if (hooks.afterFirstScene) hooks.afterFirstScene();
        if (script) engine.SetScript(std::move(script));

        const float fixedDt = float(1.0 / cfg.fps);
        // An explicit number of seconds wins. Without one, a headless run with no frame count
        // stops at 60 simulated seconds, while a windowed or frame-counted run gets a limit too
        // large to reach.
        const double bound = cfg.seconds ? *cfg.seconds : (cfg.frames || !cfg.headless ? 1e300 : 60.0);
        const uint64_t frameBound = cfg.frames ? *cfg.frames : UINT64_MAX;

        // Destroyed in reverse order of declaration: the drawers go before the ImGui layer they
        // refer to, and the window goes last because its context is used by the layer.
        std::unique_ptr<Window> window;
        std::unique_ptr<Renderer> renderer;
        std::unique_ptr<ImGuiLayer> imgui;
        std::unique_ptr<DevTools> devTools;
        std::unique_ptr<GuiDrawer> guiDrawer;
        if (!cfg.headless) {
            window = std::make_unique<Window>();
            Window::Options wo;
            wo.width = cfg.width;
            wo.height = cfg.height;
            // Vsync needs both the command line and the player's option to allow it. A screenshot
            // run turns off vsync and fullscreen whatever the options say.
            wo.vsync = cfg.vsync && Device::Vsync() && cfg.screenshot.empty();
            wo.fullscreen = Device::Fullscreen() && cfg.screenshot.empty();
            std::string err;
            if (!window->Open(wo, err)) {
                std::fprintf(stderr, "error: %s (use --headless where there is no display)\n", err.c_str());
                Trace::Close();
                return 1;
            }
            // Sound is optional: with no audio system or no device that opens, the run carries on
            // without an output.
            if (auto* audio = engine.GetSystem<AudioSystem>())
                if (auto device = SdlAudioOutput::Open()) audio->SetOutput(std::move(device));
            renderer = std::make_unique<Renderer>();
            if (!renderer->Init(err)) {
                std::fprintf(stderr, "error: the renderer cannot start: %s\n", err.c_str());
                Trace::Close();
                return 1;
            }
            imgui = std::make_unique<ImGuiLayer>();
            // Unlike the window and the renderer, the overlay may fail to start. The error is
            // logged, the layer is dropped, and devTools and guiDrawer stay null, which the loop
            // allows for.
            if (imgui->Init(window->Handle(), window->Context(), err)) {
                // The layer sees every event first, even those then passed on to the game. The
                // lambda holds a bare pointer, so the layer has to live for as long as events are
                // polled.
                window->SetEventFilter([layer = imgui.get()](const SDL_Event& e) {
                    bool taken = layer->ProcessEvent(e);
                    // The development-window keys always reach the game, even from a text box.
                    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
                        if (e.key.keysym.sym == SDLK_BACKQUOTE || e.key.keysym.sym == SDLK_F1) return false;
                    return taken;
                });
                renderer->SetOverlay([layer = imgui.get()](int w, int h) { layer->Frame(w, h); });
                guiDrawer = std::make_unique<GuiDrawer>(*imgui);
                imgui->AddDrawer([layer = imgui.get()](int, int) {
                    if (!UserOptions::ShowFps() || !layer->Text()) return;
                    // ImGui lays out in window points; the drawable's pixels differ on high DPI.
                    // Bottom middle: the one screen edge the game's controls leave free.
                    ImVec2 display = ImGui::GetIO().DisplaySize;
                    char text[32];
                    std::snprintf(text, sizeof text, "%.0f fps", Device::FramesPerSecond());
                    // The measured width centres the text: 60 points wide on a 1280 by 720
                    // display, it starts at x = 610 and y = 720 - 20.7 - 8 = 691.3.
                    const float width = layer->Text()->LineWidth(text, 18, false);
                    layer->AddText(ImGui::GetForegroundDrawList(), text, 18, false,
                                   {(display.x - width) * 0.5f, display.y - 18.f * 1.15f - 8.f}, IM_COL32(255, 255, 255, 230));
                });
                if (cfg.dev) {
                    devTools = std::make_unique<DevTools>(*imgui);
                    Console::Register("devtools", "shows or hides the development windows (also ` and F1)",
                                      [tools = devTools.get()](const std::vector<std::string>&) {
                                          tools->Toggle();
                                          return ConsoleResult::Ok(tools->Visible() ? "shown" : "hidden");
                                      });
                }
            } else {
                Log::Errorf("UI: {}", err);
                imgui.reset();
            }
        }

        // Runs after the first scene and the window are ready but before any frame, so a "scene"
        // line here takes effect at the end of the first frame.
        for (auto& line : cfg.exec) Console::Execute(line);

        FrameStats stats;
        auto wallStart = Clock::now();
        auto last = wallStart;
        double nextProgress = 10.0;
        uint64_t frames = 0;
        int displayVersion = Device::DisplayOptionsVersion();
        auto fpsStart = wallStart;
        int fpsFrames = 0;
        // The half frame absorbs rounding in the summed time. At 60 fps with a bound of 1 s, the
        // 60th frame starts at about 0.983 and passes (0.992 < 1); after it the time is near 1,
        // perhaps just below, and the loop stops without a 61st.
        while (frames < frameBound && Time::UnscaledTime() + fixedDt * 0.5 < bound && !Device::QuitRequested()) {
            auto t0 = Clock::now();
            float dt = fixedDt;
            if (window) {
                // Leaves the loop rather than the function, so the summary and the atEnd hook
                // still run.
                if (!window->PollEvents()) break;
                // Changed options are applied to the window before its own state is compared
                // below. The other way round, the window's old state would overwrite the player's
                // new choice.
                if (Device::DisplayOptionsVersion() != displayVersion) {
                    displayVersion = Device::DisplayOptionsVersion();
                    if (cfg.screenshot.empty()) window->SetFullscreen(Device::Fullscreen());
                    window->SetVsync(Device::Vsync() && cfg.screenshot.empty());
                }
                // F11 and Alt+Enter change fullscreen too; the options follow.
                if (window->IsFullscreen() != Device::Fullscreen() && cfg.screenshot.empty()) {
                    UserOptions::SetFullscreen(window->IsFullscreen());
                    // Takes up the new version at once, so that the next frame does not mistake
                    // this change for one still to be applied.
                    displayVersion = Device::DisplayOptionsVersion();
                }
                // The comma operator counts every frame, while the rate is published about once a
                // second: 61 frames in 1.02 s give 59.8.
                if (++fpsFrames, std::chrono::duration<double>(t0 - fpsStart).count() >= 1.0) {
                    Device::SetFramesPerSecond(float(fpsFrames / std::chrono::duration<double>(t0 - fpsStart).count()));
                    fpsFrames = 0;
                    fpsStart = t0;
                }
                // Screenshots and runs given --fps use fixed frames so that they repeat, however
                // slow the machine; play uses the measured time.
                const bool measured = cfg.screenshot.empty() && !cfg.fixedFrames;
                // The cap keeps a stall from becoming one huge step: after a 2 s hang the game
                // moves on by 0.1 s. The first frame has no earlier one to measure from, so it
                // takes the fixed time.
                if (measured) dt = float(std::min(0.1, std::chrono::duration<double>(t0 - last).count()));
                if (frames == 0 && measured) dt = fixedDt;
                last = t0;
            }
            if (devTools && (Input::GetKeyDown("`") || Input::GetKeyDown("F1"))) devTools->Toggle();
            engine.Step(dt);
            ++frames;
            // With no window both times stay equal.
            auto stepped = Clock::now(), rendered = stepped;
            if (window) {
                // The game asks for the pointer every frame of play; the development windows
                // need it free.
                window->SetPointerCapture(Input::PointerCaptureRequested() && !(devTools && devTools->Visible()));
                renderer->Render(window->Width(), window->Height());
                rendered = Clock::now();
                // Both kinds of screenshot are taken between the draw and the swap. A failure to
                // save the one from the command line makes the exit status 1; for one the game
                // asked for, the result is ignored.
                bool lastFrame = frames >= frameBound;
                if (!cfg.screenshot.empty() && lastFrame &&
                    !renderer->SaveScreenshot(cfg.screenshot, window->Width(), window->Height()))
                    status = 1;
                if (std::string shot = Device::TakeScreenshotRequest(); !shot.empty())
                    renderer->SaveScreenshot(shot, window->Width(), window->Height());
                window->Swap();
            }
            // Nothing is drawn in a headless frame, so a request is met with a warning and the run
            // goes on.
            if (!window)
                if (std::string shot = Device::TakeScreenshotRequest(); !shot.empty())
                    Log::Warningf("Device: no window, screenshot {} not taken", shot);
            auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
            auto done = Clock::now();
            // The figures keep every frame's time, so they are only gathered when asked for: a
            // long match would otherwise grow by a few bytes a frame for the whole run.
            if (cfg.stats) {
                // The three parts share their end points and add up to the whole: update includes
                // polling events, and present includes saving screenshots. Times of 4, 6 and 2 ms
                // belong to a frame of 12 ms. Headless frames have no parts.
                if (window) stats.Add(seconds(done - t0), {seconds(stepped - t0), seconds(rendered - stepped), seconds(done - rendered)});
                else stats.Add(seconds(done - t0));
            }
            if (devTools) devTools->AddFrameTime(float(std::chrono::duration<double>(Clock::now() - t0).count()));
            // The small margin lets a summed time a hair under 10 s count as 10. The mark then
            // moves on by 10 simulated seconds, whatever the wall time.
            if (cfg.headless && Time::UnscaledTime() + 1e-9 >= nextProgress) {
                double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
                std::printf("progress: %.0f s simulated, frame %llu, scene %s, %.2f s wall\n", Time::UnscaledTime(),
                            (unsigned long long)frames, SceneManager::ActiveSceneName().c_str(), wall);
                std::fflush(stdout);
                nextProgress += 10.0;
            }
        }
        // These counts describe the last rendered frame, not the whole run.
        if (renderer && cfg.stats) {
            auto& rs = renderer->LastStats();
            std::printf("render: %d draw calls, %d instances, %d triangles, %d culled\n", rs.drawCalls, rs.instances,
                        rs.triangles, rs.culled);
        }
        if (!Device::QuitError().empty()) {
            std::fprintf(stderr, "error: %s\n", Device::QuitError().c_str());
            status = 1;
        }
        double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        // Written while the engine and its scene are still alive, and the atEnd hook can use them
        // too; both are gone once this block closes.
        Trace::WriteState();
        if (hooks.atEnd) hooks.atEnd();
        std::printf("summary: %llu frames, %.2f s simulated, %.2f s wall, %.1f simulated s per wall s\n",
                    (unsigned long long)frames, Time::UnscaledTime(), wall,
                    wall > 0 ? Time::UnscaledTime() / wall : 0.0);
        if (cfg.stats) std::printf("%s\n", stats.Report().c_str());
        std::fflush(stdout);
    }
    // By now the engine has been destroyed, so its teardown could still use the trace, the
    // settings and the log.
    Trace::Close();
    SettingsStore::SetInstance(nullptr);
    Log::Close();
    return status;
}

}  // namespace sf
