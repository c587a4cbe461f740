/*
 * Keeps one parsed scene index in a file-wide value and answers name lookups from it. The first
 * query after start or Clear reads scenes/index.json, while LoadJson fills the same value from
 * JSON already in hand, so later queries read no file.
 */
#include "platform/content/SceneIndex.h"

#include "platform/content/Assets.h"
#include "platform/content/JsonReader.h"

#include <algorithm>

namespace sf {
namespace {
struct Index {
    bool loaded = false;
    std::string first;
    std::vector<std::string> scenes;
    std::map<std::string, std::string> aliases;
};
Index g;
}  // namespace

void SceneIndex::Load() {
    std::string file = Assets::Path("scenes/index.json");
    LoadJson(JsonFile::Load(file), file);
}

void SceneIndex::LoadJson(const json& j, const std::string& file) {
    JsonReader r(j, file);
    r.ExpectObject("an object with \"first\", \"scenes\" and \"aliases\"").OnlyKeys({"first", "scenes", "aliases"});
    Index idx;
    JsonReader scenes = r["scenes"];
    scenes.ExpectArray("an array of scene names");
    for (auto& s : scenes.Elements()) idx.scenes.push_back(s.Get<std::string>());
    idx.first = r["first"].Get<std::string>();
    if (r.Has("aliases")) {
        JsonReader aliases = r["aliases"];
        aliases.ExpectObject("an object of alias: scene");
        for (auto& [k, v] : aliases.Members()) idx.aliases[k] = v.Get<std::string>();
    }
    // Set before the check below: Resolve looks in g, and with loaded still false it would call
    // Load again. Building in a local keeps the previous index if a read above throws.
    idx.loaded = true;
    g = std::move(idx);
    if (!Resolve(g.first)) r["first"].Fail("\"" + g.first + "\" is not a listed scene");
}

const std::string& SceneIndex::First() {
    if (!g.loaded) Load();
    return g.first;
}

std::optional<std::string> SceneIndex::Resolve(const std::string& name) {
    if (!g.loaded) Load();
    if (std::find(g.scenes.begin(), g.scenes.end(), name) != g.scenes.end()) return name;
    auto it = g.aliases.find(name);
    // Aliases are followed one step, so one that leads only to another alias gives nullopt.
    if (it != g.aliases.end() && std::find(g.scenes.begin(), g.scenes.end(), it->second) != g.scenes.end())
        return it->second;
    return std::nullopt;
}

const std::vector<std::string>& SceneIndex::Scenes() {
    if (!g.loaded) Load();
    return g.scenes;
}

void SceneIndex::Clear() { g = Index{}; }

}  // namespace sf
