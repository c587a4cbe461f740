#pragma once
// The list of scenes (assets/scenes/index.json): which scenes exist, the first one, and the
// aliases that lead two names to one scene.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sf {

class SceneIndex {
public:
    /// Reads the index; throws ContentError on a malformed one.
    static void Load();
    static const std::string& First();
    /// The scene file's name for a scene name or alias; empty if there is no such scene.
    static std::optional<std::string> Resolve(const std::string& name);
    static const std::vector<std::string>& Scenes();
    static void Clear();
};

}  // namespace sf
