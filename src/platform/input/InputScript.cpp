#include "platform/input/InputScript.h"

#include "platform/console/Console.h"
#include "platform/content/JsonFile.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <map>

namespace sf {
namespace {

// "at": [x, y] in screen pixels.
bool ReadAt(const json& e, glm::vec2& out) {
    if (!e.contains("at")) return false;
    auto& a = e["at"];
    if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number()) return false;
    out = {a[0].get<float>(), a[1].get<float>()};
    return true;
}

bool ApplyPointer(const json& e) {
    if (!e["pointer"].is_string()) return false;
    std::string what = e["pointer"].get<std::string>();
    glm::vec2 at;
    bool hasAt = ReadAt(e, at);
    if (e.contains("at") && !hasAt) return false;
    int button = 0;
    if (e.contains("mouseButton")) {
        if (!e["mouseButton"].is_number_integer()) return false;
        button = e["mouseButton"].get<int>();
        if (button < 0 || button > 2) return false;
    }
    if (what == "move") {
        if (!hasAt) return false;
        Input::QueuePointerMove(at);
        return true;
    }
    if (what != "down" && what != "up") return false;
    if (hasAt) Input::QueuePointerMove(at);
    Input::QueueMouseButton(button, what == "down");
    return true;
}

bool ApplyTouch(const json& e) {
    static const std::map<std::string, TouchPhase> phases = {{"began", TouchPhase::Began},
                                                             {"moved", TouchPhase::Moved},
                                                             {"ended", TouchPhase::Ended},
                                                             {"canceled", TouchPhase::Canceled}};
    if (!e["touch"].is_string() || !e.contains("finger") || !e["finger"].is_number_integer()) return false;
    auto phase = phases.find(e["touch"].get<std::string>());
    glm::vec2 at;
    if (phase == phases.end() || !ReadAt(e, at)) return false;
    Input::QueueTouch(e["finger"].get<int>(), at, phase->second);
    return true;
}

std::map<std::string, InputScript::Handler>& Handlers() {
    static std::map<std::string, InputScript::Handler> h = {
        {"exec", [](const json& e) {
             if (!e["exec"].is_string()) return false;
             Console::Execute(e["exec"].get<std::string>());
             return true;
         }},
        {"key", [](const json& e) {
             if (!e["key"].is_string()) return false;
             bool down = e.value("down", true);
             Input::QueueKey(e["key"].get<std::string>(), down);
             return true;
         }},
        {"tap", [](const json& e) {
             if (!e["tap"].is_string()) return false;
             Input::QueueKey(e["tap"].get<std::string>(), true);
             Input::QueueKey(e["tap"].get<std::string>(), false);
             return true;
         }},
        {"pointer", ApplyPointer},
        {"touch", ApplyTouch},
        {"button", [](const json& e) {
             if (!e["button"].is_string() || (e.contains("down") && !e["down"].is_boolean())) return false;
             Input::QueueButton(e["button"].get<std::string>(), e.value("down", true));
             return true;
         }},
        {"axis", [](const json& e) {
             if (!e["axis"].is_string() || !e.contains("value") || !e["value"].is_number()) return false;
             Input::QueueAxis(e["axis"].get<std::string>(), e["value"].get<float>());
             return true;
         }},
    };
    return h;
}
}  // namespace

void InputScript::AddHandler(const std::string& key, Handler h) { Handlers()[key] = std::move(h); }

void InputScript::Load(const std::string& file) { LoadJson(JsonFile::Load(file), file); }

void InputScript::LoadJson(const json& entries, const std::string& name) {
    if (!entries.is_array()) JsonFile::Fail(name, "", "an input script is an array of timed entries");
    std::vector<Entry> out;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto& e = entries[i];
        std::string ptr = "/" + std::to_string(i);
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || e["t"].get<double>() < 0)
            JsonFile::Fail(name, ptr, "expected an entry {\"t\": seconds >= 0, ...}");
        std::vector<std::string> kinds;
        for (auto& [k, h] : Handlers())
            if (e.contains(k)) kinds.push_back(k);
        if (kinds.size() > 1)
            JsonFile::Fail(name, ptr, "an entry does one thing; this one has both \"" + kinds[0] + "\" and \"" + kinds[1] + "\"");
        if (kinds.empty()) {
            std::string kinds;
            for (auto& [k, h] : Handlers()) kinds += (kinds.empty() ? "" : ", ") + k;
            JsonFile::Fail(name, ptr, "expected one of: " + kinds);
        }
        out.push_back({e["t"].get<double>(), e});
    }
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.t < b.t; });
    _entries = std::move(out);
    _next = 0;
}

void InputScript::Feed(double now) {
    while (_next < _entries.size() && _entries[_next].t <= now + 1e-9) {
        auto& e = _entries[_next++];
        bool handled = false;
        for (auto& [k, h] : Handlers()) {
            if (!e.body.contains(k)) continue;
            handled = true;
            if (!h(e.body)) Log::Warningf("input script: entry at t={} has a malformed \"{}\"", e.t, k);
            break;
        }
        if (!handled) Log::Warningf("input script: entry at t={} has nothing to do", e.t);
    }
}

}  // namespace sf
