#pragma once
// InputScript: timed input for headless runs (--script FILE). The file is a JSON array of
// entries, each at "t" seconds of unscaled run time, in any order:
//   {"t": 1.5, "exec": "timescale 0.5"}        a console command
//   {"t": 2.0, "key": "Escape", "down": true}  a key goes down (false: up)
//   {"t": 2.0, "tap": "Escape"}                a key goes down and up within one frame
//   {"t": 3.0, "pointer": "down", "at": [960, 540], "mouseButton": 0}
//                                              the mouse: "down", "up" (both at the current
//                                              position unless "at" is given) or "move" ("at")
//   {"t": 3.0, "touch": "began", "finger": 1, "at": [100, 900]}
//                                              a finger: "began", "moved", "ended", "canceled"
//   {"t": 4.0, "button": "Fire2", "down": true}  a named button goes down (false: up)
//   {"t": 4.0, "axis": "Vertical", "value": 1}   an axis's direct value, kept until the next
// Positions are screen pixels from the top left. Each entry carries exactly one kind. Every
// entry is read and checked when the script loads: a malformed one is an error naming the file
// and the JSON pointer of the offending value, and the run does not start.
// Subsystems add entry kinds with AddHandler; the user interface adds
//   {"t": 5.0, "press": "HUD/Fire"}  {"t": 6.0, "release": "HUD/Fire"}
// which put a finger down at a UI element's centre (by name or path) and lift it again.
// Windowed runs have real devices to drive as well: WindowEvents adds keyboard, mouse and focus
// events in the window system's queue (windowKey, windowMouse, windowFocus) and VirtualGamepad
// a game controller plugged into SDL (pad, padAxis, padButton).

#include "platform/content/JsonReader.h"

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

    /// What an entry does when it falls due. A well-formed entry that cannot be carried out then
    /// (no window, no such element) logs a warning.
    using Action = std::function<void()>;
    /// Reads an entry that has the handler's key, failing through the reader on a malformed one,
    /// and returns its action.
    using Handler = std::function<Action(const JsonReader& entry)>;
    static void AddHandler(const std::string& key, Handler h);

private:
    struct Entry {
        double t;
        Action action;
    };
    std::vector<Entry> _entries;
    size_t _next = 0;
};

}  // namespace sf
