// stickfront: the game's executable. Parses the command line and hands the run to the engine's
// runner, with the game's hooks (static state reset, game console commands, the bot).

#include "core/GameModel.h"
#include "core/GameModelConsole.h"
#include "flow/ArenaConsole.h"
#include "flow/Bot.h"
#include "platform/engine/Runner.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Turns the command line into a run configuration and a set of hooks, then gives both to the
// runner. Parsing writes some values straight into the configuration and others into locals, which
// are copied over only when their option was given. Checks that involve more than one option
// follow the parse, since they need the final values. Bad input of either kind prints one line to
// standard error and exits with 2. What remains is either a content check or a normal run, whose
// result becomes the exit code.
int main(int argc, char** argv) {
    CLI::App app{"Stickfront: a 3D arena of blue, red and zombie stickmen", "stickfront"};
    // Ranges alone let "nan" through (every comparison with it is false).
    const CLI::Validator finite(
        [](std::string& s) {
            // CLI11 takes an empty string as acceptance and any other text as the error message.
            // Text that does not convert to a double fails here too, before isfinite is reached.
            double v = 0;
            return CLI::detail::lexical_cast(s, v) && std::isfinite(v) ? std::string() : "a finite number is needed, not " + s;
        },
        "FINITE");
    sf::RunConfig cfg;
    cfg.headless = false;
    // Kept out of cfg so that an option left out does not overwrite the configuration's own
    // default with 0.
    double seconds = 0;
    uint64_t frames = 0, seed = 0;
    app.add_flag("--headless", cfg.headless, "run without a window or sound, at fixed frames");
    app.add_option("--scene", cfg.scene, "start in this scene (default: the first of scenes/index.json)");
    auto* secondsOpt = app.add_option("--seconds", seconds, "stop after this many seconds of game time")->check(finite & CLI::PositiveNumber);
    auto* framesOpt = app.add_option("--frames", frames, "stop after this many frames")->check(CLI::PositiveNumber);
    // The pointer matters as well as the value: merely giving --fps switches a windowed run to
    // fixed frames, even at the default rate.
    auto* fpsOpt = app.add_option("--fps", cfg.fps, "frames of exactly 1/fps s (headless default 60); in a window, given, instead of the measured time")
                       ->check(finite & CLI::Range(1.0, 1000.0));
    auto* seedOpt = app.add_option("--seed", seed, "seed all randomness (default: from the clock, printed at start)");
    app.add_option("--script", cfg.script, "feed timed input from a JSON file")->check(CLI::ExistingFile);
    app.add_option("--exec", cfg.exec, "console commands to run at start, separated by ';'");
    app.add_option("--trace", cfg.trace, "write a JSON-lines trace of the run to this file");
    // The lower limit depends on --fps, so it is tested after the parse. With --fps 100 a frame
    // lasts 0.01 s: 0.005 is refused and 0.01 passes, the 1e-12 absorbing rounding.
    auto* traceEveryOpt = app.add_option("--trace-every", cfg.traceEvery, "seconds between state snapshots in the trace (at least one frame)")
                              ->check(finite & CLI::PositiveNumber);
    auto* dataDirOpt = app.add_option("--data-dir", cfg.dataDir, "where the settings store and the log live");
    app.add_flag("--dev", cfg.dev, "development run: console, development keys, god mode");
    bool bot = false;
    // -1 only marks the option as absent; the hook below copies the team only when one was given.
    int team = -1;
    app.add_flag("--bot", bot, "let the built-in player play (through the same controls as a person)");
    auto* teamOpt = app.add_option("--team", team, "the player's team: 0 zombie, 1 blue, 2 red")->check(CLI::Range(0, 2));
    int level = 0;
    auto* levelOpt = app.add_option("--level", level, "the level mode's level to play, 1 to 15 (starts in GameLevels unless --scene says otherwise)")
                         ->check(CLI::Range(1, GameModel::LevelIndexMax));
    app.add_flag("--stats", cfg.stats, "print frame-time figures at the end");
    app.add_option("--screenshot", cfg.screenshot, "render --frames frames (default 60) in a window, save the last as PNG, quit");
    app.add_option("--width", cfg.width, "window width")->check(CLI::Range(160, 7680));
    app.add_option("--height", cfg.height, "window height")->check(CLI::Range(120, 4320));
    app.add_flag("--quiet", cfg.quietLog, "keep the debug log off standard error (it still goes to player.log)");
    bool checkContent = false;
    app.add_flag("--check-content", checkContent,
                 "read every scene, template, clip, sound, material and config file with no play; print each error, "
                 "fail on any");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help is itself a kind of ParseError, so it has to be caught first. Otherwise asking for
        // help would be reported as an error with exit code 2.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string msg = e.what();
        std::fprintf(stderr, "error: %s (see stickfront --help)\n", msg.c_str());
        return 2;
    }
    // Returns the exit code so that a caller can print and leave main in one statement.
    auto refuse = [](const std::string& what) {
        std::fprintf(stderr, "error: %s (see stickfront --help)\n", what.c_str());
        return 2;
    };
    // An option converts to true when it appeared on the command line, which tells an explicit
    // empty folder from no option at all.
    if (*dataDirOpt && cfg.dataDir.empty()) return refuse("--data-dir needs a folder");
    // A snapshot more often than once a frame would be written again and again within one frame.
    if (*traceEveryOpt && cfg.traceEvery < 1.0 / cfg.fps - 1e-12)
        return refuse(fmt::format("--trace-every {} is shorter than one frame ({:.4f} s at {} frames per second)",
                                  cfg.traceEvery, 1.0 / cfg.fps, cfg.fps));
    if (*secondsOpt) cfg.seconds = seconds;
    if (*framesOpt) cfg.frames = frames;
    if (*seedOpt) cfg.seed = seed;
    cfg.fixedFrames = bool(*fpsOpt);
    // An explicit --scene wins, but the level number is still set by the hook.
    if (*levelOpt && cfg.scene.empty()) cfg.scene = "GameLevels";
    if (!cfg.screenshot.empty()) {
        if (cfg.headless) return refuse("--screenshot renders in a window; leave out --headless");
        // --frames accepts no 0, so a zero or unset count here means that the option was not
        // given.
        if (!cfg.frames) cfg.frames = 60;
    }
    sf::Runner::Hooks hooks;
    const bool teamGiven = bool(*teamOpt);
    const bool levelGiven = bool(*levelOpt);
    hooks.beforeFirstScene = [teamGiven, team, levelGiven, level] {
        // The reset comes first so that the team and level from the command line are written on
        // top of the fresh state.
        GameModel::ResetStaticState();
        if (teamGiven) GameModel::PlayerTeam = team;
        if (levelGiven) GameModel::LevelIndex = level;
        GameModelConsole::Install();
        ArenaConsole::Install();
    };
    // Leaves before the bot hook is attached, so --bot has no effect on a content check.
    if (checkContent) return sf::Runner::CheckContent(hooks);
    if (bot)
        hooks.afterFirstScene = [] {
            // With no bot to be had after the first scene, the run goes on without one.
            if (Bot* b = Bot::Get()) b->SetActive(true);
        };
    return sf::Runner::Run(cfg, hooks);
}
