/*
 * Keeps one process-wide table of commands and runs text against it. Execute cuts a line at
 * semicolons and passes each piece to Run, which splits it into words, looks the first one up and
 * calls the handler with the rest. A first word that is no command is tried as a console variable,
 * to be shown or set. Run only returns its answer; Execute does the logging.
 */
#include "platform/console/Console.h"

#include "platform/console/ConsoleVariable.h"
#include "platform/log/Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace sf {
namespace {

struct ConsoleState {
    std::map<std::string, Console::Command> commands;
    bool dev = false;
    ConsoleState() {
        // The handler captures this, so the state must stay at one address; State() holds the only
        // instance and never moves it. The list is put together on each call and so includes
        // whatever is registered by then.
        commands["help"] = {"help", "lists the commands", [this](const std::vector<std::string>&) {
                                std::string out = "Commands:";
                                for (auto& [name, c] : commands) {
                                    if (c.devOnly && !dev) continue;
                                    out += "\n  " + c.usage + " - " + c.help;
                                }
                                if (!ConsoleVariable::All().empty()) out += "\nVariables (name [value]):";
                                for (auto& [name, v] : ConsoleVariable::All())
                                    out += "\n  " + name + " = " + ConsoleVariable::Get(name) + " - " + v.help;
                                return ConsoleResult::Ok(out);
                            }};
    }
};

// Built on first use, so a command can be registered from another file's static initialiser
// without depending on initialisation order.
ConsoleState& State() {
    static ConsoleState s;
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace

void Console::Register(const std::string& usage, const std::string& help, Handler h, bool devOnly) {
    // Only the first word becomes the key: "timescale <s>" is stored under "timescale". A usage
    // without words registers nothing.
    auto words = Split(usage);
    if (words.empty()) return;
    State().commands[words[0]] = Command{usage, help, std::move(h), devOnly};
}

void Console::Unregister(const std::string& name) { State().commands.erase(name); }
bool Console::Has(const std::string& name) { return State().commands.count(name) > 0; }
const std::map<std::string, Console::Command>& Console::Commands() { return State().commands; }
void Console::SetDevelopment(bool dev) { State().dev = dev; }
bool Console::Development() { return State().dev; }

std::vector<std::string> Console::Split(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuotes = false, have = false;
    for (char c : line) {
        // Quotes are dropped but mark a word as begun, so "" yields an empty argument. They may
        // also open or close inside a word: a "b c"d gives the two words a and b cd. An unclosed
        // quote runs to the end of the line.
        if (c == '"') { inQuotes = !inQuotes; have = true; continue; }
        if (!inQuotes && (c == ' ' || c == '\t')) {
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
            continue;
        }
        cur += c;
        have = true;
    }
    if (have) out.push_back(cur);
    return out;
}

ConsoleResult Console::Run(const std::string& command) {
    auto words = Split(command);
    if (words.empty()) return ConsoleResult::Ok();
    auto& s = State();
    auto it = s.commands.find(words[0]);
    // Commands are looked up first, so a command hides a variable of the same name.
    if (it == s.commands.end() && ConsoleVariable::Exists(words[0])) {
        if (words.size() == 1) return ConsoleResult::Ok(words[0] + " = " + ConsoleVariable::Get(words[0]));
        if (words.size() != 2) return ConsoleResult::Fail("Usage: " + words[0] + " [value]");
        std::string why;
        if (!ConsoleVariable::Set(words[0], words[1], why)) return ConsoleResult::Fail(why);
        return ConsoleResult::Ok(words[0] + " = " + ConsoleVariable::Get(words[0]));
    }
    if (it == s.commands.end()) return ConsoleResult::Fail("Unknown command '" + words[0] + "'; type help for the list");
    if (it->second.devOnly && !s.dev)
        return ConsoleResult::Fail("'" + words[0] + "' works only in development runs (--dev)");
    words.erase(words.begin());
    // Copy: the handler may register or unregister commands.
    Handler h = it->second.handler;
    // The usage is copied for the same reason as the handler: the call may erase or replace the
    // entry, and the text is still needed afterwards.
    std::string usage = it->second.usage;
    ConsoleResult r = h(words);
    // A handler can report bad arguments by failing with no text; the usage line then becomes the
    // answer.
    if (!r.ok && r.text.empty()) r.text = "Usage: " + usage;
    return r;
}

bool Console::Execute(const std::string& line) {
    bool allOk = true;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(';', start);
        if (end == std::string::npos) end = line.size();
        std::string cmd = Trim(line.substr(start, end - start));
        // Moves past the separator. After the last piece start becomes size + 1, which ends the
        // loop even for an empty line.
        start = end + 1;
        if (cmd.empty()) continue;
        ConsoleResult r = Run(cmd);
        // A failure is remembered but does not stop the commands after it.
        if (!r.ok) {
            allOk = false;
            Log::Warning("> " + cmd + ": " + r.text);
        } else if (!r.text.empty()) {
            Log::Info("> " + cmd + ": " + r.text);
        }
    }
    return allOk;
}

bool Console::ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // strtof stops at the first character it can't use, so the end must be the string's end:
    // "1.5x" is refused. The finite check turns away "inf", "nan" and overflow such as "1e50". out
    // is written only on success.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool Console::ParseInt(const std::string& s, int& out) {
    int v = 0;
    // from_chars reports overflow as an error and accepts neither leading spaces nor a plus sign.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    out = v;
    return true;
}

}  // namespace sf
