#include "platform/engine/Runner.h"

#include "platform/console/Console.h"
#include "platform/content/JsonFile.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameStats.h"
#include "platform/log/Log.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/trace/Trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace sf {
namespace {

void RegisterEngineCommands() {
    Console::Register("timescale <s>", "sets the time scale (0 pauses)", [](const std::vector<std::string>& a) {
        float s;
        if (a.size() != 1 || !Console::ParseFloat(a[0], s) || s < 0) return ConsoleResult::Fail("Usage: timescale <s>, s >= 0");
        Time::SetTimeScale(s);
        return ConsoleResult::Ok("time scale " + a[0]);
    });
    Console::Register("scene <name>", "loads a scene at the end of the frame", [](const std::vector<std::string>& a) {
        if (a.size() != 1) return ConsoleResult::Fail("Usage: scene <name>");
        if (!SceneManager::SceneExists(a[0])) return ConsoleResult::Fail("no scene named \"" + a[0] + "\"");
        SceneManager::LoadScene(a[0]);
        return ConsoleResult::Ok("loading " + a[0]);
    });
    Console::Register("quit", "ends the run after this frame", [](const std::vector<std::string>&) {
        Device::Quit();
        return ConsoleResult::Ok("quitting");
    });
}

}  // namespace

std::string Runner::DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/stickfront";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/stickfront";
    return ".stickfront";
}

int Runner::Run(const RunConfig& cfg, const Hooks& hooks) {
    using Clock = std::chrono::steady_clock;
    std::string dataDir = cfg.dataDir.empty() ? DefaultDataDir() : cfg.dataDir;
    Log::SetStderr(!cfg.quietLog);
    Log::Open(dataDir);

    uint64_t seed = cfg.seed ? *cfg.seed : uint64_t(Clock::now().time_since_epoch().count()) & 0xFFFFFFFFull;
    Random::Seed(seed);
    std::printf("stickfront %s: seed %llu%s\n", STICKFRONT_VERSION, (unsigned long long)seed,
                cfg.seed ? "" : " (repeat this run with --seed)");
    std::fflush(stdout);

    if (!cfg.trace.empty() && !Trace::Open(cfg.trace, cfg.traceEvery)) {
        std::fprintf(stderr, "error: cannot write the trace file %s\n", cfg.trace.c_str());
        return 1;
    }

    auto store = std::make_unique<SettingsStore>(dataDir + "/settings.db");
    SettingsStore::SetInstance(store.get());
    // Built navmeshes are kept beside the settings, so each content version builds them once.
    NavSystem::SetCacheDirectory(dataDir + "/navmesh");

    std::unique_ptr<InputScript> script;
    std::string sceneName;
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

    int status = 0;
    {
        Engine engine;
        Device::Reset();
        Device::SetDevelopmentRun(cfg.dev);
        Console::SetDevelopment(cfg.dev);
        RegisterEngineCommands();
        if (hooks.beforeFirstScene) hooks.beforeFirstScene();
        try {
            SceneManager::LoadSceneNow(sceneName);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error: %s\n", e.what());
            Trace::Close();
            return 1;
        }
        if (hooks.afterFirstScene) hooks.afterFirstScene();
        if (script) engine.SetScript(std::move(script));
        for (auto& line : cfg.exec) Console::Execute(line);

        const float dt = float(1.0 / cfg.fps);
        const double bound = cfg.seconds ? *cfg.seconds : (cfg.frames ? 1e300 : 60.0);
        const uint64_t frameBound = cfg.frames ? *cfg.frames : UINT64_MAX;
        FrameStats stats;
        auto wallStart = Clock::now();
        double nextProgress = 10.0;
        uint64_t frames = 0;
        while (frames < frameBound && Time::UnscaledTime() + dt * 0.5 < bound && !Device::QuitRequested()) {
            auto t0 = Clock::now();
            engine.Step(dt);
            stats.Add(std::chrono::duration<double>(Clock::now() - t0).count());
            ++frames;
            if (Time::UnscaledTime() + 1e-9 >= nextProgress) {
                double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
                std::printf("progress: %.0f s simulated, frame %llu, scene %s, %.2f s wall\n", Time::UnscaledTime(),
                            (unsigned long long)frames, SceneManager::ActiveSceneName().c_str(), wall);
                std::fflush(stdout);
                nextProgress += 10.0;
            }
        }
        double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        Trace::WriteState();
        if (hooks.atEnd) hooks.atEnd();
        std::printf("summary: %llu frames, %.2f s simulated, %.2f s wall, %.1f simulated s per wall s\n",
                    (unsigned long long)frames, Time::UnscaledTime(), wall,
                    wall > 0 ? Time::UnscaledTime() / wall : 0.0);
        if (cfg.stats) std::printf("%s\n", stats.Report().c_str());
        std::fflush(stdout);
    }
    Trace::Close();
    SettingsStore::SetInstance(nullptr);
    Log::Close();
    return status;
}

}  // namespace sf
