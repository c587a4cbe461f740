#pragma once
// The debug log: plain lines (the message alone) to standard error, to <data-dir>/player.log,
// and to any listeners (the trace writer, tests). Game code writes through Log::Info and friends.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    /// Opens <dir>/player.log as a second sink (truncated at each start). Empty dir: stderr only.
    static void Open(const std::string& dir);
    /// Closes the file sink; stderr stays.
    static void Close();
    /// Standard error output on or off (tests turn it off to keep their output short).
    static void SetStderr(bool on);

    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    template <class... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    /// Listeners get every line after it went to the sinks. Returns an id for RemoveListener.
    static int AddListener(Listener l);
    static void RemoveListener(int id);
};

/// Collects log lines while alive; tests use it to read what was written.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    /// True if some line contains the text.
    bool Contains(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    int _id;
    std::vector<std::string> _lines;
};

}  // namespace sf
