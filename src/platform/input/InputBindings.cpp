#include "platform/input/InputBindings.h"

#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <filesystem>
#include <vector>

namespace sf {
namespace {
std::map<std::string, std::string> g_padButtons, g_padAxes;
float g_deadzone = 0.2f;

std::vector<std::string> Strings(const json& j, const std::string& file, const std::string& ptr) {
    std::vector<std::string> out;
    if (!j.is_array()) JsonFile::Fail(file, ptr, "expected an array of key names");
    for (auto& k : j) {
        if (!k.is_string()) JsonFile::Fail(file, ptr, "expected key names");
        out.push_back(k.get<std::string>());
    }
    return out;
}

void Apply(const std::string& file) {
    json j = JsonFile::Load(file);
    if (!j.is_object()) JsonFile::Fail(file, "", "expected an object with buttons, axes and gamepad");
    // Check everything before changing anything.
    std::map<std::string, std::vector<std::string>> buttons;
    std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> axes;
    if (j.contains("buttons")) {
        if (!j["buttons"].is_object()) JsonFile::Fail(file, "/buttons", "expected an object of button: [keys]");
        for (auto& [name, keys] : j["buttons"].items()) buttons[name] = Strings(keys, file, "/buttons/" + name);
    }
    if (j.contains("axes")) {
        if (!j["axes"].is_object()) JsonFile::Fail(file, "/axes", "expected an object of axis: {negative, positive}");
        for (auto& [name, a] : j["axes"].items()) {
            std::string ptr = "/axes/" + name;
            if (!a.is_object() || !a.contains("negative") || !a.contains("positive"))
                JsonFile::Fail(file, ptr, "expected {\"negative\": [keys], \"positive\": [keys]}");
            axes[name] = {Strings(a["negative"], file, ptr + "/negative"), Strings(a["positive"], file, ptr + "/positive")};
        }
    }
    std::map<std::string, std::string> padButtons, padAxes;
    float deadzone = g_deadzone;
    if (j.contains("gamepad")) {
        auto& g = j["gamepad"];
        if (!g.is_object()) JsonFile::Fail(file, "/gamepad", "expected an object");
        for (const char* kind : {"buttons", "axes"}) {
            if (!g.contains(kind)) continue;
            if (!g[kind].is_object()) JsonFile::Fail(file, std::string("/gamepad/") + kind, "expected an object of part: name");
            for (auto& [part, target] : g[kind].items()) {
                if (!target.is_string()) JsonFile::Fail(file, std::string("/gamepad/") + kind + "/" + part, "expected a name");
                (std::string(kind) == "buttons" ? padButtons : padAxes)[part] = target.get<std::string>();
            }
        }
        if (g.contains("deadzone")) {
            if (!g["deadzone"].is_number() || g["deadzone"].get<float>() < 0 || g["deadzone"].get<float>() >= 1)
                JsonFile::Fail(file, "/gamepad/deadzone", "expected a number from 0 to below 1");
            deadzone = g["deadzone"].get<float>();
        }
    }
    for (auto& [name, keys] : buttons) Input::BindButtonKeys(name, keys);
    for (auto& [name, ab] : axes) Input::BindAxisKeys(name, ab.first, ab.second);
    for (auto& [k, v] : padButtons) g_padButtons[k] = v;
    for (auto& [k, v] : padAxes) g_padAxes[k] = v;
    g_deadzone = deadzone;
}
}  // namespace

void InputBindings::Load(const std::string& userDir) {
    g_padButtons.clear();
    g_padAxes.clear();
    std::vector<std::string> files = {Assets::Path("config/input.json")};
    if (!userDir.empty()) files.push_back(userDir + "/input.json");
    for (auto& f : files) {
        std::error_code ec;
        if (!std::filesystem::exists(f, ec)) continue;
        try {
            Apply(f);
        } catch (const std::exception& e) {
            Log::Errorf("Input bindings: {}", e.what());
        }
    }
}

std::string InputBindings::GamepadButton(const std::string& part) {
    auto it = g_padButtons.find(part);
    return it == g_padButtons.end() ? std::string() : it->second;
}
std::string InputBindings::GamepadAxis(const std::string& part) {
    auto it = g_padAxes.find(part);
    return it == g_padAxes.end() ? std::string() : it->second;
}
float InputBindings::Deadzone() { return g_deadzone; }

}  // namespace sf
