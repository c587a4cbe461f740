#pragma once
// Runs the stickfront executable as a user or a tool would, and reads what it printed and traced.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace sftest {

struct RunResult {
    int status = -1;      // exit status
    std::string output;   // standard output and standard error together
    std::vector<nlohmann::json> trace;
    std::string dataDir;
};

/// Runs stickfront with the arguments (a fresh data directory and a trace file are added unless
/// the arguments name their own). Arguments are passed without a shell.
RunResult RunStickfront(std::vector<std::string> args, bool withTrace = true);

/// The trace lines of a type ("log", "event", "state", "scene").
std::vector<nlohmann::json> OfType(const std::vector<nlohmann::json>& trace, const std::string& type);

/// A fresh, empty directory under the system's temporary folder.
std::string FreshDir(const std::string& tag);

}  // namespace sftest
