#pragma once
// ContentLoader: turns scene and template JSON into detached object trees. Fields are set
// before any lifecycle call; references ({"ref": "Child/Path"}) are resolved once the file is
// built. Any error (unknown component or field, a wrong value, a dangling reference, a template
// that is missing or includes itself) throws ContentError naming the file and the JSON pointer,
// and nothing half-built is left behind.
//
// Node keys: name, tag, layer, active, position, rotation, scale, components, children,
// template (an instance of another template) with overrides {"Child/Path": {node keys}}, and
// "comment" (ignored).

#include "platform/content/JsonFile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sf {

class GameObject;

class ContentLoader {
public:
    /// A template instance by path (see Resources).
    static std::unique_ptr<GameObject> BuildTemplate(const std::string& path);
    /// The root objects of a scene file; settings receives its "settings" object (or null).
    static std::vector<std::unique_ptr<GameObject>> BuildScene(const std::string& file, json* settings);
    /// The same from a scene's JSON that came from file (tools, fuzzing).
    static std::vector<std::unique_ptr<GameObject>> BuildSceneJson(const json& scene, const std::string& file, json* settings);
    /// Builds from a JSON node given directly (tests, tools).
    static std::unique_ptr<GameObject> BuildNode(const json& node, const std::string& displayName);

    /// Layer names in content ("Ignore Raycast") are looked up through this, set by physics.
    static void SetLayerResolver(std::function<int(const std::string&)> resolver);
};

}  // namespace sf
