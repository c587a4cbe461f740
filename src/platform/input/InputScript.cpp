#include "platform/input/InputScript.h"

#include "platform/console/Console.h"
#include "platform/content/JsonFile.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <map>

namespace sf {
namespace {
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
        bool known = false;
        for (auto& [k, h] : Handlers())
            if (e.contains(k)) known = true;
        if (!known) {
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
