#pragma once
// Runs the stickfront executable as a user or a tool would, and reads what it printed and traced.

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace sftest {

struct RunResult {
    int status = -1;      // exit status
    std::string output;   // standard output and standard error together
    std::vector<nlohmann::json> trace;
    std::string dataDir;
};

/// Environment variables for a run (name, value).
using Env = std::vector<std::pair<std::string, std::string>>;

/// Runs stickfront with the arguments (a fresh data directory and a trace file are added unless
/// the arguments name their own). Arguments are passed without a shell.
RunResult RunStickfront(std::vector<std::string> args, bool withTrace = true, const Env& env = {});
/// The same in a window: under the display there is, or a private Xvfb server when there is none.
RunResult RunStickfrontWindowed(std::vector<std::string> args);
/// A windowed run with a trace, and with extra environment variables (SDL_AUDIODRIVER...).
RunResult RunStickfrontWindowedTraced(std::vector<std::string> args, const Env& env = {});

/// An RGBA image read from a PNG file (empty when unreadable).
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    /// Distinct colours in a region, coarsely quantised.
    int DistinctColours(int x0, int y0, int x1, int y1) const;
};
Image LoadPng(const std::string& path);

/// The trace lines of a type ("log", "event", "state", "scene").
std::vector<nlohmann::json> OfType(const std::vector<nlohmann::json>& trace, const std::string& type);

/// The level numbers the shipped scene index lists ("Level1", "Level14"...), in its order.
std::vector<int> ListedLevels();

/// A fresh, empty directory under the system's temporary folder.
std::string FreshDir(const std::string& tag);

}  // namespace sftest
