#pragma once
// Trace: a JSON-lines record of a run (--trace FILE) for tests and tools. Every line has
// "frame", "t" (unscaled seconds since the run began) and "clock" (the scene clock) and a
// "type": "scene" (name, mode), "log" (line), "event" (name and arguments), "state" (snapshot).
// Snapshots are written every `every` seconds of run time, at each scene load and at the end;
// subsystems add their part of a snapshot through state providers.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace sf {

class Trace {
public:
    /// Opens the file (truncated). False with an error line if it cannot be written.
    static bool Open(const std::string& path, double everySeconds = 1.0);
    static void Close();
    static bool Enabled();

    static void Event(const std::string& name, const nlohmann::json& args = nlohmann::json::object());
    static void SceneLoaded(const std::string& name, bool additive);
    static void WriteState();
    /// Called once a frame by the engine: writes a snapshot when one is due.
    static void Tick();

    /// A provider fills in its part of a state snapshot (the "model" object, "position", ...).
    using StateProvider = std::function<void(nlohmann::json& state)>;
    static int AddStateProvider(StateProvider p);
    static void RemoveStateProvider(int id);
    /// The snapshot that WriteState would write now (also used by tests without a file).
    static nlohmann::json Snapshot();

private:
    static void Write(nlohmann::json line);
};

}  // namespace sf
