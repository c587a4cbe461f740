/*
 * Keeps 32 layer names and 32 bit masks, where bit b of mask a says whether layers a and b touch.
 * Both tables are static, so the whole process shares one set. They are filled with the built-ins
 * during static initialisation, and each load starts again from those, so nothing from an earlier
 * file survives. An entry that fails its check discards the whole file instead of leaving it half
 * applied.
 */
#include "platform/physics/Layers.h"

#include "platform/content/Assets.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sf {

std::string Layers::_names[Layers::Count];
uint32_t Layers::_matrix[Layers::Count] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};


void Layers::ResetToBuiltIns() {
    for (auto& n : _names) n.clear();
    for (auto& m : _matrix) m = ~0u;
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
}

// Names are usable before any engine reads the file (defined after the arrays it fills).
[[maybe_unused]] static const bool g_builtIns = (Layers::ResetToBuiltIns(), true);

// Unnamed slots are skipped, so an empty name gives -1. If two layers share a name, the lower
// number wins.
int Layers::NameToLayer(const std::string& name) {
    for (int i = 0; i < Count; ++i)
        if (!_names[i].empty() && _names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < Count ? _names[layer] : std::string(); }

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        if (l < 0) Log::Errorf("Layers::GetMask: no layer is named \"{}\"", n);
        else mask |= 1u << l;
    }
    return mask;
}

// Both rows are written because Collide reads just one, and the answer must not depend on argument
// order. Numbers wrap to 0..31, so 33 means layer 1.
void Layers::SetCollide(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    if (collide) {
        _matrix[a] |= 1u << b;
        _matrix[b] |= 1u << a;
    } else {
        _matrix[a] &= ~(1u << b);
        _matrix[b] &= ~(1u << a);
    }
}

void Layers::Load() {
    // Done before the file is looked for, so a missing file also clears what an earlier load set.
    ResetToBuiltIns();
    const std::string path = Assets::Path("config/layers.json");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    LoadFromJson(ss.str(), path);
}

bool Layers::LoadFromJson(const std::string& text, const std::string& displayName) {
    ResetToBuiltIns();
    // Entries are applied as they are read, so a failure halfway must undo the ones before it.
    auto fail = [&](const std::string& what) {
        Log::Errorf("{}: {}; the built-in layers stay", displayName, what);
        ResetToBuiltIns();
        return false;
    };
    // The flags make bad JSON return a discarded value instead of throwing, and allow comments in
    // the file.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    if (j.contains("layers")) {
        if (!j["layers"].is_object()) return fail("/layers: expected an object of \"number\": \"name\"");
        for (auto& [key, value] : j["layers"].items()) {
            int layer = -1;
            try {
                size_t used = 0;
                layer = std::stoi(key, &used);
                // stoi stops at the first non-digit: "3x" gives 3 with one character used of two,
                // so it is refused.
                if (used != key.size()) layer = -1;
            } catch (...) {
            }
            if (layer < 0 || layer >= Count) return fail("/layers/" + key + ": expected a layer number 0..31");
            if (!value.is_string()) return fail("/layers/" + key + ": expected a name");
            _names[layer] = value.get<std::string>();
        }
    }
    // Read after the names, so a pair can use a name this same file defines.
    if (j.contains("ignore")) {
        auto& ig = j["ignore"];
        if (!ig.is_array()) return fail("/ignore: expected an array of [layer, layer] pairs");
        for (size_t i = 0; i < ig.size(); ++i) {
            auto& pair = ig[i];
            if (!pair.is_array() || pair.size() != 2)
                return fail("/ignore/" + std::to_string(i) + ": expected a pair [layer, layer]");
            int l[2];
            for (int k = 0; k < 2; ++k) {
                if (pair[k].is_number_integer()) l[k] = pair[k].get<int>();
                else if (pair[k].is_string()) l[k] = NameToLayer(pair[k].get<std::string>());
                else l[k] = -1;
                if (l[k] < 0 || l[k] >= Count)
                    return fail("/ignore/" + std::to_string(i) + "/" + std::to_string(k) + ": unknown layer " + pair[k].dump());
            }
            SetCollide(l[0], l[1], false);
        }
    }
    return true;
}

}  // namespace sf
