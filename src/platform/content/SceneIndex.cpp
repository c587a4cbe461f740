#include "platform/content/SceneIndex.h"

#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"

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
    json j = JsonFile::Load(file);
    Index idx;
    if (!j.is_object()) JsonFile::Fail(file, "", "expected an object with \"first\", \"scenes\" and \"aliases\"");
    if (!j.contains("scenes") || !j["scenes"].is_array()) JsonFile::Fail(file, "/scenes", "expected an array of scene names");
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        auto& s = j["scenes"][i];
        if (!s.is_string()) JsonFile::Fail(file, "/scenes/" + std::to_string(i), "expected a scene name");
        idx.scenes.push_back(s.get<std::string>());
    }
    if (!j.contains("first") || !j["first"].is_string()) JsonFile::Fail(file, "/first", "expected the first scene's name");
    idx.first = j["first"].get<std::string>();
    if (j.contains("aliases")) {
        if (!j["aliases"].is_object()) JsonFile::Fail(file, "/aliases", "expected an object of alias: scene");
        for (auto& [k, v] : j["aliases"].items()) {
            if (!v.is_string()) JsonFile::Fail(file, "/aliases/" + k, "expected a scene name");
            idx.aliases[k] = v.get<std::string>();
        }
    }
    idx.loaded = true;
    g = std::move(idx);
    if (!Resolve(g.first)) JsonFile::Fail(file, "/first", "\"" + g.first + "\" is not a listed scene");
}

const std::string& SceneIndex::First() {
    if (!g.loaded) Load();
    return g.first;
}

std::optional<std::string> SceneIndex::Resolve(const std::string& name) {
    if (!g.loaded) Load();
    if (std::find(g.scenes.begin(), g.scenes.end(), name) != g.scenes.end()) return name;
    auto it = g.aliases.find(name);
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
