/*
 * Writes one JSON object per line, and does nothing while no file is open. Events, scene loads,
 * snapshots and captured log lines all end in Write, which adds the frame number and clocks.
 * Snapshots are built by running the registered providers over a common object. Providers are kept
 * apart from the file, so they survive Close and a later Open.
 */
#include "platform/trace/Trace.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace sf {
namespace {
struct State {
    std::FILE* file = nullptr;
    double every = 1.0;
    double nextState = 0.0;
    int logListener = 0;
    bool writing = false;
    std::map<int, Trace::StateProvider> providers;
    int nextId = 1;
};
State g;

// Times are rounded so that traces compare equal across runs and machines.
double Round(double v) { return std::round(v * 1e6) / 1e6; }
}  // namespace

bool Trace::Open(const std::string& path, double everySeconds) {
    Close();
    g.file = std::fopen(path.c_str(), "w");
    if (!g.file) {
        Log::Errorf("Trace: cannot write {}", path);
        return false;
    }
    g.every = everySeconds > 0 ? everySeconds : 1.0;
    // The scene load at the start writes the first snapshot.
    g.nextState = g.every;
    g.logListener = Log::AddListener([](LogLevel, const std::string& line) {
        if (g.writing) return;  // never trace the trace's own complaints
        Write({{"type", "log"}, {"line", line}});
    });
    return true;
}

void Trace::Close() {
    // An id of 0 means no listener, so closing twice, or before any Open, is harmless.
    if (g.logListener) Log::RemoveListener(g.logListener);
    g.logListener = 0;
    if (g.file) std::fclose(g.file);
    g.file = nullptr;
}

bool Trace::Enabled() { return g.file != nullptr; }

void Trace::Write(nlohmann::json line) {
    if (!g.file) return;
    // Raised while the line is built and written, so that a log line caused here does not come
    // back through the listener and recurse.
    g.writing = true;
    nlohmann::json out = {{"frame", Time::FrameCount()}, {"t", Round(Time::UnscaledTime())}, {"clock", Round(Time::SceneTime())}};
    // Copied after the common fields, so a key of the same name in the line replaces them.
    for (auto& [k, v] : line.items()) out[k] = v;
    // Invalid UTF-8 is replaced, where the library's default would throw; without indentation the
    // object stays on one line.
    std::string s = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    s += '\n';
    std::fwrite(s.data(), 1, s.size(), g.file);
    g.writing = false;
}

void Trace::Event(const std::string& name, const nlohmann::json& args) {
    if (!g.file) return;
    nlohmann::json line = {{"type", "event"}, {"name", name}};
    for (auto& [k, v] : args.items()) line[k] = v;
    Write(std::move(line));
}

void Trace::SceneLoaded(const std::string& name, bool additive) {
    if (!g.file) return;
    Write({{"type", "scene"}, {"name", name}, {"mode", additive ? "additive" : "single"}});
    WriteState();
}

nlohmann::json Trace::Snapshot() {
    nlohmann::json state = {{"timeScale", Time::TimeScale()}, {"scene", SceneManager::ActiveSceneName()},
                            {"model", nlohmann::json::object()}};
    // Runs over a copy, so a provider may add or remove providers without upsetting the loop. They
    // run in order of id, and a later one can overwrite what an earlier one set.
    auto providers = g.providers;
    for (auto& [id, p] : providers) p(state);
    return state;
}

void Trace::WriteState() {
    if (!g.file) return;
    nlohmann::json line = Snapshot();
    line["type"] = "state";
    Write(std::move(line));
}

void Trace::Tick() {
    if (!g.file) return;
    if (Time::UnscaledTime() + 1e-9 >= g.nextState) {
        WriteState();
        // Counted rather than added up one interval at a time, which could never get past now
        // once an interval is too small to change it.
        double behind = Time::UnscaledTime() + 1e-9 - g.nextState;
        // Missed intervals are skipped, not made up: with every at 1, nextState at 1 and now at
        // 3.5, behind is 2.5, so nextState moves by 3 to 4 after a single snapshot.
        g.nextState += (std::floor(behind / g.every) + 1) * g.every;
    }
}

int Trace::AddStateProvider(StateProvider p) {
    int id = g.nextId++;
    g.providers.emplace(id, std::move(p));
    return id;
}

void Trace::RemoveStateProvider(int id) { g.providers.erase(id); }

}  // namespace sf
