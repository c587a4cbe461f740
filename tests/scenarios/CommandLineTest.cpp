/*
 * Runs the game executable without a window and checks what a caller can observe: the exit status,
 * the printed text and the trace. Each test builds an argument list, hands it to RunStickfront and
 * reads the result, picking trace lines by their type with OfType. Runs meant to succeed assert
 * the status first, so that a failed run stops there and shows its output. Scripts and damaged
 * stores are written to disk before the run that reads them.
 */
#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using sftest::OfType;
using sftest::RunStickfront;

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(CommandLine, AHeadlessRunRepeatsFromItsSeedAndReportsProgress) {
    std::vector<std::string> args = {"--headless", "--scene", "Sandbox", "--seconds", "25", "--seed", "1", "--quiet"};
    auto a = RunStickfront(args);
    auto b = RunStickfront(args);
    ASSERT_EQ(a.status, 0) << a.output;
    EXPECT_NE(a.output.find("progress: 10 s simulated"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("progress: 20 s simulated"), std::string::npos) << a.output;
    // 25 s at 60 frames a second make the 1500 frames.
    EXPECT_NE(a.output.find("summary: 1500 frames, 25.00 s simulated"), std::string::npos) << a.output;
    ASSERT_FALSE(a.trace.empty());
    // Whole traces are compared, times included, so a value taken from the wall clock in any trace
    // line would break this.
    EXPECT_EQ(a.trace, b.trace) << "the same seed must give the same trace";

    auto scenes = OfType(a.trace, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["name"], "Sandbox");
    EXPECT_EQ(scenes[0]["mode"], "single");
    // A snapshot at the load, one a second, one at the end.
    auto states = OfType(a.trace, "state");
    // 1 + 25 + 1 = 27, so this number has to follow --seconds.
    EXPECT_EQ(states.size(), 27u);
    for (auto& line : a.trace) {
        ASSERT_TRUE(line.contains("frame") && line.contains("t") && line.contains("clock")) << line.dump();
    }
    EXPECT_FALSE(OfType(a.trace, "log").empty());

    auto other = RunStickfront({"--headless", "--scene", "Sandbox", "--seconds", "25", "--seed", "2", "--quiet"});
    EXPECT_NE(OfType(other.trace, "log"), OfType(a.trace, "log")) << "another seed draws other positions";
}

// NaN has its own cases because every ordered comparison with it is false, so a plain range test
// can let it through. The trace interval is measured against the frame: at 30 frames a second a
// frame lasts about 0.033 s, so 0.02 is too short.
TEST(CommandLine, BadInputEndsWithOneLineAndAFailureStatus) {
    struct Case {
        std::vector<std::string> args;
        // A part of the output, not the whole line; several cases ask only for the error prefix.
        const char* expected;
    } cases[] = {
        {{"--headless", "--scene", "Atlantis"}, "unknown scene \"Atlantis\""},
        {{"--headless", "--seconds", "-3"}, "error:"},
        {{"--headless", "--frobnicate"}, "error:"},
        {{"--headless", "--fps", "abc"}, "error:"},
        {{"--headless", "--script", "/no/such/file.json"}, "error:"},
        {{"--headless", "--seconds", "nan"}, "error:"},
        {{"--headless", "--fps", "nan"}, "error:"},
        {{"--headless", "--trace-every", "nan"}, "error:"},
        {{"--headless", "--trace-every", "1e-12"}, "shorter than one frame"},
        {{"--headless", "--fps", "30", "--trace-every", "0.02"}, "shorter than one frame"},
        {{"--headless", "--data-dir", ""}, "--data-dir needs a folder"},
    };
    for (auto& c : cases) {
        auto r = RunStickfront(c.args, false);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        // The seed line may come first; the error is one line.
        int errors = 0;
        size_t pos = 0;
        // Stepping one past each match keeps find from returning the same position forever.
        while ((pos = r.output.find("error", pos)) != std::string::npos) { ++errors; ++pos; }
        EXPECT_EQ(errors, 1) << r.output;
        EXPECT_LE(CountLines(r.output), 2) << r.output;
    }
}

// A script that is wrong ends the run before it starts, naming the file and the value.
TEST(CommandLine, AMalformedScriptEndsTheRunWithItsFileAndPointer) {
    std::string dir = sftest::FreshDir("badscript");
    std::string script = dir + "/keys.json";
    // The first entry is well formed, so the pointer /1/down also shows that entries count from
    // zero. The temporary stream closes at the end of the statement, which puts the text on disk
    // before the game starts.
    std::ofstream(script) << R"([{"t": 0.1, "tap": "W"}, {"t": 0.1, "key": "W", "down": "yes"}])";
    auto r = RunStickfront({"--headless", "--scene", "Sandbox", "--seconds", "1", "--quiet", "--script", script}, false);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("error: " + script + " at /1/down: expected a boolean, not the string \"yes\""), std::string::npos)
        << r.output;
}

// Asked to run faster than it can, the game says so and runs at the speeds it can.
TEST(CommandLine, ATimeScaleBeyondTheLimitIsRefusedAndTheRunEnds) {
    // The commands run in order, and the refused one must not stop the next.
    auto r = RunStickfront({"--headless", "--scene", "Sandbox", "--seconds", "2", "--quiet", "--exec", "timescale 1e7; timescale 100"});
    ASSERT_EQ(r.status, 0) << r.output;
    bool refused = false;
    for (auto& l : OfType(r.trace, "log"))
        refused = refused || l["line"].get<std::string>().find("> timescale 1e7: Usage: timescale <s>, s from 0 to 100") != std::string::npos;
    EXPECT_TRUE(refused);
    auto states = OfType(r.trace, "state");
    ASSERT_FALSE(states.empty());
    // 100 is the limit itself, so this also checks that the range includes its upper end.
    EXPECT_EQ(states.back()["timeScale"], 100.0);
}

TEST(CommandLine, ConsoleCommandsFromExecAndScripts) {
    std::string dir = sftest::FreshDir("script");
    std::string script = dir + "/input.json";
    // Entries follow the run clock. With the scene clock stopped at 2 s, entries timed by it would
    // never reach 3 s or 4 s, and the pause would never end.
    std::ofstream(script) << R"([{"t": 2.0, "exec": "timescale 0"}, {"t": 3.0, "exec": "warp 9"},
                                 {"t": 4.0, "exec": "timescale 1; help"}])";
    auto r = RunStickfront({"--headless", "--scene", "Sandbox", "--seconds", "6", "--seed", "3", "--quiet",
                            "--script", script, "--exec", "timescale two"});
    ASSERT_EQ(r.status, 0) << r.output;
    auto logs = OfType(r.trace, "log");
    // Searches for a substring in any log line, so the order of the replies is not checked.
    auto has = [&](const std::string& text) {
        for (auto& l : logs)
            if (l["line"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("> timescale two: Usage: timescale <s>"));
    EXPECT_TRUE(has("> warp 9: Unknown command 'warp'"));
    EXPECT_TRUE(has("timescale <s> - sets the time scale"));
    // Paused from 2 s to 4 s of run time: the scene clock lags the run clock by 2 s.
    auto end = OfType(r.trace, "state").back();
    // At the end the run clock is near 6 s and the scene clock near 4 s. The 0.05 s tolerance
    // allows about three frames of 60 a second.
    EXPECT_NEAR(end["t"].get<double>() - end["clock"].get<double>(), 2.0, 0.05);
}

TEST(CommandLine, ADamagedSettingsStoreIsSetAsideAndTheGameStarts) {
    std::string dir = sftest::FreshDir("store");
    // An output stream creates no folders, so the data folder must exist before the damaged store
    // is written.
    std::filesystem::create_directories(dir + "/data");
    std::ofstream(dir + "/data/settings.db") << "garbage garbage garbage";
    auto r = RunStickfront({"--headless", "--scene", "Sandbox", "--frames", "10", "--data-dir", dir + "/data"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("moved to"), std::string::npos) << r.output;
    std::ifstream log(dir + "/data/player.log");
    // The empty braces make an end-of-stream iterator, so the whole log is read.
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("moved to"), std::string::npos) << "the log file has the line too";
}

}  // namespace
