/*
 * Turns a JSON array of timed entries into closures and runs them as the clock passes their times.
 * LoadJson chooses a handler by the one kind key an entry carries; the handler checks the fields
 * and returns an action holding what it needs for later. The handlers sit in one table shared by
 * all scripts, so a kind has to be registered before a script that uses it is loaded. Feed walks
 * the time-sorted entries with a cursor that goes back to the start only on another load.
 */
#include "platform/input/InputScript.h"

#include "platform/console/Console.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <map>

namespace sf {
namespace {

// "at": [x, y] in screen pixels.
glm::vec2 At(const JsonReader& e) { return e["at"].Get<glm::vec2>(); }

InputScript::Action Pointer(const JsonReader& e) {
    e.OnlyKeys({"t", "pointer", "at", "mouseButton"});
    std::string what = e["pointer"].Get<std::string>();
    if (what != "down" && what != "up" && what != "move") e["pointer"].Fail("expected down, up or move, not " + e["pointer"].Describe());
    bool hasAt = e.Has("at");
    glm::vec2 at = hasAt ? At(e) : glm::vec2(0);
    int button = e.Get("mouseButton", 0, 0, 2);
    if (what == "move") {
        if (!hasAt) e.Fail("a pointer move needs \"at\": [x, y]");
        return [at] { Input::QueuePointerMove(at); };
    }
    return [=] {
        // The move is queued ahead of the button, so that the press or release is handled at the
        // new position and not the old one.
        if (hasAt) Input::QueuePointerMove(at);
        Input::QueueMouseButton(button, what == "down");
    };
}

InputScript::Action Touch(const JsonReader& e) {
    static const std::map<std::string, TouchPhase> phases = {{"began", TouchPhase::Began},
                                                             {"moved", TouchPhase::Moved},
                                                             {"ended", TouchPhase::Ended},
                                                             {"canceled", TouchPhase::Canceled}};
    e.OnlyKeys({"t", "touch", "finger", "at"});
    auto phase = phases.find(e["touch"].Get<std::string>());
    if (phase == phases.end()) e["touch"].Fail("expected began, moved, ended or canceled, not " + e["touch"].Describe());
    int finger = e["finger"].Get<int>();
    glm::vec2 at = At(e);
    TouchPhase p = phase->second;
    return [=] { Input::QueueTouch(finger, at, p); };
}

// A function-local static, because other source files call AddHandler from their static
// initialisers; a map at namespace scope might not be constructed yet at that point.
std::map<std::string, InputScript::Handler>& Handlers() {
    static std::map<std::string, InputScript::Handler> h = {
        {"exec", [](const JsonReader& e) -> InputScript::Action {
             e.OnlyKeys({"t", "exec"});
             std::string line = e["exec"].Get<std::string>();
             return [line] { Console::Execute(line); };
         }},
        {"key", [](const JsonReader& e) -> InputScript::Action {
             e.OnlyKeys({"t", "key", "down"});
             std::string key = e["key"].Get<std::string>();
             bool down = e.Get("down", true);
             return [key, down] { Input::QueueKey(key, down); };
         }},
        {"tap", [](const JsonReader& e) -> InputScript::Action {
             e.OnlyKeys({"t", "tap"});
             std::string key = e["tap"].Get<std::string>();
             return [key] {
                 Input::QueueKey(key, true);
                 Input::QueueKey(key, false);
             };
         }},
        {"pointer", Pointer},
        {"touch", Touch},
        {"button", [](const JsonReader& e) -> InputScript::Action {
             e.OnlyKeys({"t", "button", "down"});
             std::string button = e["button"].Get<std::string>();
             bool down = e.Get("down", true);
             return [button, down] { Input::QueueButton(button, down); };
         }},
        {"axis", [](const JsonReader& e) -> InputScript::Action {
             e.OnlyKeys({"t", "axis", "value"});
             std::string axis = e["axis"].Get<std::string>();
             float value = e["value"].Get<float>();
             return [axis, value] { Input::QueueAxis(axis, value); };
         }},
    };
    return h;
}
}  // namespace

// A second handler for the same key replaces the first, built-in kinds included.
void InputScript::AddHandler(const std::string& key, Handler h) { Handlers()[key] = std::move(h); }

void InputScript::Load(const std::string& file) { LoadJson(JsonFile::Load(file), file); }

// Builds the whole list in a local and moves it in last, so an entry that fails leaves the
// previous script and its cursor as they were.
void InputScript::LoadJson(const json& entries, const std::string& name) {
    JsonReader script(entries, name);
    script.ExpectArray("an input script: an array of timed entries");
    std::vector<Entry> out;
    for (auto& e : script.Elements()) {
        if (!e.IsObject() || !e.Has("t")) e.Fail("expected an entry {\"t\": seconds >= 0, ...}");
        double t = e["t"].Get<double>(0, 1e9);
        std::vector<std::string> kinds;
        // A kind's key must not double as a field of another kind: were "down" registered, {"key":
        // "A", "down": true} would count as two kinds and be refused.
        for (auto& [k, h] : Handlers())
            if (e.Has(k)) kinds.push_back(k);
        if (kinds.size() > 1)
            e.Fail("an entry does one thing; this one has both \"" + kinds[0] + "\" and \"" + kinds[1] + "\"");
        if (kinds.empty()) {
            std::string list;
            for (auto& [k, h] : Handlers()) list += (list.empty() ? "" : ", ") + k;
            e.Fail("expected one of: " + list);
        }
        out.push_back({t, Handlers()[kinds[0]](e)});
    }
    // Stable, so entries with equal times keep their file order: an attach and an axis move both
    // at 0.5 run as written.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.t < b.t; });
    _entries = std::move(out);
    _next = 0;
}

// Runs several overdue entries in one call after a long frame. The 1e-9 slack absorbs rounding in
// summed frame times: ten steps of 0.1 add up to slightly less than 1, yet an entry at 1 still
// fires. The cursor moves on before the action is called.
void InputScript::Feed(double now) {
    while (_next < _entries.size() && _entries[_next].t <= now + 1e-9) _entries[_next++].action();
}

}  // namespace sf
