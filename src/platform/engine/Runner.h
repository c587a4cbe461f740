#pragma once
// Runner: one run of the game from the command line — opens the log, the settings store and
// the trace, seeds randomness, loads the first scene, runs the frames (headless: fixed frames
// of 1/fps s) and prints progress and a summary.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sf {

struct RunConfig {
    bool headless = true;
    std::string scene;            // empty: the first scene of the index
    std::optional<double> seconds;
    std::optional<uint64_t> frames;
    double fps = 60.0;
    bool fixedFrames = false;     // windowed: frames of 1/fps s, not the measured time (scripted runs repeat)
    std::optional<uint64_t> seed;
    std::string script;
    std::vector<std::string> exec;
    std::string trace;
    double traceEvery = 1.0;
    std::string dataDir;          // empty: $XDG_DATA_HOME/stickfront
    bool dev = false;
    bool stats = false;
    bool quietLog = false;        // keep the log off standard error
    std::string screenshot;       // windowed: save the last frame here and quit
    int width = 1280, height = 720;
    bool vsync = true;
};

class Runner {
public:
    /// Game hooks, called in this order around the run.
    struct Hooks {
        std::function<void()> beforeFirstScene;  // static game state reset, game console commands
        std::function<void()> afterFirstScene;   // e.g. --bot
        std::function<void()> atEnd;
    };
    /// Returns the process exit status (0 fine, 1 content or start-up error).
    static int Run(const RunConfig& config, const Hooks& hooks = {});
    /// --check-content: reads every asset with no play, prints each error with its file and JSON
    /// pointer and a closing count; 0 when there is none, 1 otherwise. Touches no data folder.
    static int CheckContent(const Hooks& hooks = {});
    static std::string DefaultDataDir();
};

}  // namespace sf
