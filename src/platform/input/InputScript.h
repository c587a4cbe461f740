#pragma once
// InputScript: timed input for headless runs (--script FILE). The file is a JSON array of
// entries, each at "t" seconds of unscaled run time, in any order:
//   {"t": 1.5, "exec": "timescale 0.5"}        a console command
//   {"t": 2.0, "key": "Escape", "down": true}  a key goes down (false: up)
//   {"t": 2.0, "tap": "Escape"}                a key goes down and up within one frame
// Subsystems add entry kinds with AddHandler (a key name the entry must carry).

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace sf {

class InputScript {
public:
    /// Reads the script; throws ContentError naming the file and entry on a bad one.
    void Load(const std::string& file);
    void LoadJson(const nlohmann::json& entries, const std::string& displayName);
    /// Fires every entry due by unscaled time now (the frame's input step).
    void Feed(double now);
    bool Done() const { return _next >= _entries.size(); }

    /// Handles entries that have the key; the handler returns false for a malformed entry.
    using Handler = std::function<bool(const nlohmann::json& entry)>;
    static void AddHandler(const std::string& key, Handler h);

private:
    struct Entry {
        double t;
        nlohmann::json body;
    };
    std::vector<Entry> _entries;
    size_t _next = 0;
};

}  // namespace sf
