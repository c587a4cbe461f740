#pragma once
// The console: a registry of named commands that --exec, input scripts and (in development
// runs) the in-game console run. Every answer is written to the log, so it shows in the trace.
// Subsystems register their commands; an unknown command or bad arguments get a clear line.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sf {

struct ConsoleResult {
    bool ok = true;
    std::string text;  // the answer; empty for silent success
    static ConsoleResult Ok(std::string t = {}) { return {true, std::move(t)}; }
    static ConsoleResult Fail(std::string t) { return {false, std::move(t)}; }
};

class Console {
public:
    using Handler = std::function<ConsoleResult(const std::vector<std::string>& args)>;

    struct Command {
        std::string usage;  // e.g. "timescale <s>"
        std::string help;
        Handler handler;
        bool devOnly = false;
    };

    /// Registers (or replaces) a command. The name is the first word of usage.
    static void Register(const std::string& usage, const std::string& help, Handler h, bool devOnly = false);
    static void Unregister(const std::string& name);
    static bool Has(const std::string& name);

    /// Runs one or more commands separated by ';'. Each answer goes to the log.
    /// Returns false if any command failed.
    static bool Execute(const std::string& line);
    /// Runs one command and returns its answer without logging it.
    static ConsoleResult Run(const std::string& command);

    /// Splits a command line into words; double quotes group words.
    static std::vector<std::string> Split(const std::string& line);

    /// Development-only commands refuse to run unless this is on.
    static void SetDevelopment(bool dev);
    static bool Development();

    static const std::map<std::string, Command>& Commands();

    /// Parses a number argument; false on anything that is not wholly a number.
    static bool ParseFloat(const std::string& s, float& out);
    static bool ParseInt(const std::string& s, int& out);
};

}  // namespace sf
