/*
 * Loads key and gamepad bindings from JSON, changes them on request and saves what the user
 * changed. Load applies the shipped file and then the user's file over it. Key bindings go
 * straight into Input, which holds the current ones, while the gamepad maps, the deadzone and the
 * actions stay in globals here. The shipped keys are remembered separately, so that
 * ResetToDefaults can restore them and WriteUserFile can store just the differences. Load has to
 * run before the other functions are of use, because it fills the globals and picks the user file.
 */
#include "platform/input/InputBindings.h"

#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace sf {
namespace {

namespace fs = std::filesystem;

using Keys = std::vector<std::string>;
// Equality compares both lists in order, so the same keys in another order count as a change when
// saving. The unnamed namespace keeps this apart from the struct of the same name in Input.cpp.
struct AxisKeys {
    Keys negative, positive;
    bool operator==(const AxisKeys&) const = default;
};

// From a part of the pad to what it drives. A button's target is a button name, or "key:" and a
// key name; an axis's target is an axis name, with or without a leading "-".
std::map<std::string, std::string> g_padButtons, g_padAxes;
float g_deadzone = 0.2f;
std::vector<InputBindings::Action> g_actions;
// What the shipped file binds, for rebinding back and for writing only what differs.
std::map<std::string, Keys> g_shippedButtons;
std::map<std::string, AxisKeys> g_shippedAxes;
// Empty when Load was given no directory; bindings can then still be changed but not saved.
std::string g_userFile;

// The bad entries of one file, reported together in one line.
struct Problems {
    std::string file;
    std::vector<std::string> items;
    void Add(const std::string& pointer, const std::string& message) {
        items.push_back(file + " at " + (pointer.empty() ? "/" : pointer) + ": " + message);
    }
    // Says nothing when no entry was bad. Two bad entries are joined by "; " and end with "(these
    // entries keep the defaults)".
    void Report() const {
        if (items.empty()) return;
        std::string line;
        for (auto& i : items) line += (line.empty() ? "" : "; ") + i;
        Log::Errorf("Input bindings: {} ({} the default{})", line, items.size() == 1 ? "this entry keeps" : "these entries keep",
                    items.size() == 1 ? "" : "s");
    }
};

bool IsMouseKey(const std::string& key) { return key.rfind("Mouse ", 0) == 0; }

// One character, in UTF-8: a key that types it (a layout's own letters have such names).
bool SingleCharacter(const std::string& s) {
    if (s.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(s[0]);
    // The first byte tells how long the character is, and that has to be the whole string. A first
    // byte of 0xC3 gives 2, so a two-byte string passes. A byte that can't start a character gives
    // 0, which no non-empty string matches.
    const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    return length == s.size();
}

// All or nothing: one bad name rejects the list, so a binding is never half applied. An empty
// array is valid and differs from nullopt: it leaves the button or side without keys.
std::optional<Keys> ReadKeys(const json& j, const std::string& ptr, Problems& p) {
    if (!j.is_array()) {
        p.Add(ptr, "expected an array of key names");
        return std::nullopt;
    }
    Keys out;
    for (auto& k : j) {
        if (!k.is_string()) {
            p.Add(ptr, "expected key names");
            return std::nullopt;
        }
        if (!InputBindings::IsKeyName(k.get<std::string>())) {
            p.Add(ptr, "\"" + k.get<std::string>() + "\" is not a key name");
            return std::nullopt;
        }
        out.push_back(k.get<std::string>());
    }
    return out;
}

std::optional<AxisKeys> ReadAxis(const json& a, const std::string& ptr, Problems& p) {
    if (!a.is_object() || !a.contains("negative") || !a.contains("positive")) {
        p.Add(ptr, "expected {\"negative\": [keys], \"positive\": [keys]}");
        return std::nullopt;
    }
    // Both sides are read before either is checked, so mistakes in both reach the same report.
    auto negative = ReadKeys(a["negative"], ptr + "/negative", p);
    auto positive = ReadKeys(a["positive"], ptr + "/positive", p);
    if (!negative || !positive) return std::nullopt;
    return AxisKeys{*negative, *positive};
}

// A bad entry is skipped and the rest are kept, so an action's place in g_actions can be lower
// than its index in the file.
void ReadActions(const json& list, Problems& p) {
    g_actions.clear();
    if (!list.is_array()) return p.Add("/actions", "expected an array of actions");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& a = list[i];
        const std::string ptr = "/actions/" + std::to_string(i);
        InputBindings::Action action;
        if (!a.is_object() || !a.contains("label") || !a["label"].is_string()) {
            p.Add(ptr, "expected {\"label\": text, and \"button\", \"axis\" with \"side\", or \"keys\"}");
            continue;
        }
        action.label = a["label"].get<std::string>();
        if (a.contains("button") && a["button"].is_string()) action.button = a["button"].get<std::string>();
        if (a.contains("axis") && a["axis"].is_string()) action.axis = a["axis"].get<std::string>();
        // Any other value gives 0, which the check further down treats as an axis without a side.
        if (a.contains("side")) action.side = a["side"] == "negative" ? -1 : a["side"] == "positive" ? 1 : 0;
        if (a.contains("keys")) {
            if (!a["keys"].is_array() || a["keys"].empty() || !std::all_of(a["keys"].begin(), a["keys"].end(), [](auto& k) { return k.is_string(); })) {
                p.Add(ptr + "/keys", "expected the names of the keys the game reads itself");
                continue;
            }
            for (auto& k : a["keys"]) action.fixedKeys.push_back(k.get<std::string>());
        } else if (action.button.empty() == (action.axis.empty() || action.side == 0)) {
            // Reached when the entry names neither a button nor an axis with a side, or names
            // both. Exactly one is needed, because SetKeysOf and KeysOf choose by whether button
            // is empty.
            p.Add(ptr, "expected a \"button\", or an \"axis\" with \"side\": \"negative\" or \"positive\"");
            continue;
        }
        g_actions.push_back(action);
    }
}

// Applies one file on top of what is already bound. Each bad entry is noted and skipped while the
// others take effect; a file that can't be loaded changes nothing.
void Apply(const std::string& file, bool shipped) {
    Problems p{file, {}};
    json j;
    try {
        j = JsonFile::Load(file);
    } catch (const std::exception& e) {
        Log::Errorf("Input bindings: {} (the file is left out)", e.what());
        return;
    }
    if (!j.is_object()) {
        p.Add("", "expected an object with buttons, axes and gamepad");
        return p.Report();
    }
    if (j.contains("buttons")) {
        if (!j["buttons"].is_object()) p.Add("/buttons", "expected an object of button: [keys]");
        else
            for (auto& [name, keys] : j["buttons"].items())
                if (auto k = ReadKeys(keys, "/buttons/" + name, p)) {
                    Input::BindButtonKeys(name, *k);
                    // Recording the name here also makes it one that WriteUserFile compares and
                    // saves. Names found only in the user's file are left to that file.
                    if (shipped) g_shippedButtons[name] = *k;
                }
    }
    if (j.contains("axes")) {
        if (!j["axes"].is_object()) p.Add("/axes", "expected an object of axis: {negative, positive}");
        else
            for (auto& [name, a] : j["axes"].items())
                if (auto k = ReadAxis(a, "/axes/" + name, p)) {
                    Input::BindAxisKeys(name, k->negative, k->positive);
                    if (shipped) g_shippedAxes[name] = *k;
                }
    }
    if (j.contains("gamepad")) {
        auto& g = j["gamepad"];
        if (!g.is_object()) {
            p.Add("/gamepad", "expected an object");
        } else {
            for (const char* kind : {"buttons", "axes"}) {
                if (!g.contains(kind)) continue;
                const std::string ptr = std::string("/gamepad/") + kind;
                if (!g[kind].is_object()) {
                    p.Add(ptr, "expected an object of part: name");
                    continue;
                }
                // Parts are set one by one, so a user file that names a single part changes that
                // one and leaves the other shipped parts alone.
                for (auto& [part, target] : g[kind].items()) {
                    if (!target.is_string()) p.Add(ptr + "/" + part, "expected a name");
                    else (std::string(kind) == "buttons" ? g_padButtons : g_padAxes)[part] = target.get<std::string>();
                }
            }
            if (g.contains("deadzone")) {
                // The type is tested first, because get<float> throws on a value such as a string.
                // 1 itself is refused, as it would leave a stick no range.
                if (!g["deadzone"].is_number() || g["deadzone"].get<float>() < 0 || g["deadzone"].get<float>() >= 1)
                    p.Add("/gamepad/deadzone", "expected a number from 0 to below 1");
                else
                    g_deadzone = g["deadzone"].get<float>();
            }
        }
    }
    // The list of actions comes from the shipped file alone; a user file can change keys but not
    // what is offered for rebinding.
    if (shipped && j.contains("actions")) ReadActions(j["actions"], p);
    p.Report();
}

void SetKeysOf(const InputBindings::Action& a, const Keys& keys) {
    if (!a.button.empty()) return Input::BindButtonKeys(a.button, keys);
    // Input binds both sides of an axis together, so the side that isn't changing is read back and
    // passed in again; otherwise it would be lost.
    Keys negative = Input::AxisKeys(a.axis, -1), positive = Input::AxisKeys(a.axis, 1);
    (a.side < 0 ? negative : positive) = keys;
    Input::BindAxisKeys(a.axis, negative, positive);
}

// Keeps a copy of a user file that cannot be read, rather than writing over it.
void MoveAside(const std::string& file, const std::string& why) {
    // The seconds in the name keep copies made at different times from replacing each other.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string aside = file + ".unreadable-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file, aside, ec);
    Log::Errorf("Input bindings: {} ({}); kept as {} and written afresh", file, why, aside);
}

// The user's file with the managed entries that differ from the shipped ones, the rest of it
// as it was; written beside and renamed, so a crash never leaves half a file.
bool WriteUserFile(std::string& error) {
    if (g_userFile.empty()) {
        error = "there is no data directory to keep the bindings in";
        return false;
    }
    json user = json::object();
    std::error_code ec;
    if (fs::exists(g_userFile, ec)) {
        try {
            // Starting from the file as it stands keeps what this code doesn't manage, such as a
            // gamepad section or extra button names.
            user = JsonFile::Load(g_userFile);
        } catch (const std::exception& e) {
            MoveAside(g_userFile, e.what());
            user = json::object();
        }
        if (!user.is_object()) {
            MoveAside(g_userFile, "not an object");
            user = json::object();
        }
    }
    // Makes sure both sections are objects, since the loops below erase and assign by name in
    // them.
    if (!user.contains("buttons") || !user["buttons"].is_object()) user["buttons"] = json::object();
    if (!user.contains("axes") || !user["axes"].is_object()) user["axes"] = json::object();
    for (auto& [name, keys] : g_shippedButtons) {
        Keys now = Input::ButtonKeys(name);
        // An entry back at its shipped keys is removed, not written. With Jump shipped as Space, a
        // change to J is stored, and a change back deletes it, so later changes to the shipped
        // file reach that button again.
        if (now == keys) user["buttons"].erase(name);
        else user["buttons"][name] = now;
    }
    for (auto& [name, keys] : g_shippedAxes) {
        AxisKeys now{Input::AxisKeys(name, -1), Input::AxisKeys(name, 1)};
        if (now == keys) user["axes"].erase(name);
        else user["axes"][name] = {{"negative", now.negative}, {"positive", now.positive}};
    }
    // Sections left empty are taken out, so a file without changes doesn't carry empty objects.
    for (const char* kind : {"buttons", "axes"})
        if (user[kind].empty()) user.erase(kind);

    // The result isn't checked here: if the directory can't be made, opening the temporary file
    // fails and is reported below.
    fs::create_directories(fs::path(g_userFile).parent_path(), ec);
    const std::string tmp = g_userFile + ".tmp";
    {
        // The inner block closes the stream before the rename, which some systems refuse for an
        // open file.
        std::ofstream out(tmp, std::ios::trunc);
        out << user.dump(2) << "\n";
        // This one test covers opening, writing and flushing, because a failed stream stays
        // failed.
        if (!out.flush()) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    fs::rename(tmp, g_userFile, ec);
    if (ec) {
        // The message is put together first, because remove overwrites ec.
        error = "cannot write " + g_userFile + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

// Starts the globals afresh but doesn't reset Input, so a button or axis that neither file names
// keeps the keys Input already had.
void InputBindings::Load(const std::string& userDir) {
    g_padButtons.clear();
    g_padAxes.clear();
    g_shippedButtons.clear();
    g_shippedAxes.clear();
    g_actions.clear();
    g_deadzone = 0.2f;
    g_userFile = userDir.empty() ? std::string() : userDir + "/input.json";
    std::error_code ec;
    if (const std::string shipped = Assets::Path("config/input.json"); fs::exists(shipped, ec)) Apply(shipped, true);
    // Applied second so that its entries win. A missing file is normal and is not reported.
    if (!g_userFile.empty() && fs::exists(g_userFile, ec)) Apply(g_userFile, false);
}

std::string InputBindings::GamepadButton(const std::string& part) {
    auto it = g_padButtons.find(part);
    return it == g_padButtons.end() ? std::string() : it->second;
}
// An empty result means that nothing is bound to the part, as with GamepadButton.
std::string InputBindings::GamepadAxis(const std::string& part) {
    auto it = g_padAxes.find(part);
    return it == g_padAxes.end() ? std::string() : it->second;
}
float InputBindings::Deadzone() { return g_deadzone; }

const std::vector<InputBindings::Action>& InputBindings::Actions() { return g_actions; }

std::vector<std::string> InputBindings::KeysOf(const Action& a) {
    if (!a.Rebindable()) return a.fixedKeys;
    return a.button.empty() ? Input::AxisKeys(a.axis, a.side) : Input::ButtonKeys(a.button);
}

// Lists button parts first, then axis parts, each in name order. The action's side isn't looked
// at, so both directions of an axis list the same stick.
std::vector<std::string> InputBindings::PadPartsOf(const Action& a) {
    std::vector<std::string> parts;
    for (auto& [part, target] : g_padButtons) {
        // A pad button feeds the action either by naming its button directly or by standing in for
        // one of its fixed keys as "key:" and the name.
        bool feeds = (!a.button.empty() && target == a.button) ||
                     std::any_of(a.fixedKeys.begin(), a.fixedKeys.end(), [&t = target](auto& k) { return t == "key:" + k; });
        if (feeds) parts.push_back(part);
    }
    if (!a.axis.empty())
        for (auto& [part, target] : g_padAxes)
            if (target == a.axis || target == "-" + a.axis) parts.push_back(part);
    return parts;
}

bool InputBindings::IsKeyName(const std::string& key) {
    // The mouse names are Input's own and not in SDL's table, so they are tested separately.
    if (key == Input::MOUSE_LEFT || key == Input::MOUSE_RIGHT || key == Input::MOUSE_MIDDLE) return true;
    // Scancode names are a fixed table, so this answers without a window.
    return SingleCharacter(key) || SDL_GetScancodeFromName(key.c_str()) != SDL_SCANCODE_UNKNOWN;
}

// All refusals come before the first change, so Refused leaves the bindings as they were. Applied
// means that the new key works now but could not be saved, with the reason in error.
InputBindings::Outcome InputBindings::Rebind(const Action& action, const std::string& key, std::string& error) {
    if (!action.Rebindable()) {
        error = action.label + " keeps its keys";
        return Outcome::Refused;
    }
    // Keys the game reads itself can't be taken by any action, or one press would do two things.
    for (auto& a : g_actions)
        if (std::find(a.fixedKeys.begin(), a.fixedKeys.end(), key) != a.fixedKeys.end()) {
            error = key + " is kept for " + a.label;
            return Outcome::Refused;
        }
    if (!IsKeyName(key)) {
        error = "\"" + key + "\" is not a key name";
        return Outcome::Refused;
    }
    // One key does one thing: it leaves whichever action had it.
    for (auto& a : g_actions) {
        if (!a.Rebindable()) continue;
        Keys keys = KeysOf(a);
        // The action being rebound is included, so choosing a key it already has doesn't list that
        // key twice.
        if (std::erase(keys, key)) SetKeysOf(a, keys);
    }
    // Read again after the loop, which may have taken the key from this same action.
    Keys keys = KeysOf(action);
    // The new key replaces only keys of its own sort, keyboard or mouse. From Left Ctrl and Mouse
    // Left, choosing F gives F and Mouse Left; choosing Mouse Right gives Mouse Right and Left
    // Ctrl.
    std::erase_if(keys, [&](const std::string& k) { return IsMouseKey(k) == IsMouseKey(key); });
    keys.insert(keys.begin(), key);
    SetKeysOf(action, keys);
    return WriteUserFile(error) ? Outcome::Saved : Outcome::Applied;
}

// Restores the keys the shipped file named; the gamepad maps and the deadzone are untouched.
// Saving then finds no differences and removes those entries from the user's file, leaving the
// rest of it in place.
InputBindings::Outcome InputBindings::ResetToDefaults(std::string& error) {
    for (auto& [name, keys] : g_shippedButtons) Input::BindButtonKeys(name, keys);
    for (auto& [name, keys] : g_shippedAxes) Input::BindAxisKeys(name, keys.negative, keys.positive);
    return WriteUserFile(error) ? Outcome::Saved : Outcome::Applied;
}

std::string InputBindings::UserFile() { return g_userFile; }

}  // namespace sf
