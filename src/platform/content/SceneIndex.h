#pragma once
// The list of scenes (assets/scenes/index.json): which scenes exist, the first one, and the
// aliases that lead two names to one scene.

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sf {

class SceneIndex {
public:
    /// Reads the index; throws ContentError on a malformed one.
    static void Load();
    /// Reads an index's JSON that came from file (tools, fuzzing).
    static void LoadJson(const nlohmann::json& index, const std::string& file);
    static const std::string& First();
    /// The scene file's name for a scene name or alias; empty if there is no such scene.
    static std::optional<std::string> Resolve(const std::string& name);
    static const std::vector<std::string>& Scenes();
    static void Clear();
};

}  // namespace sf
