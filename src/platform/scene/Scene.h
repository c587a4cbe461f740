#pragma once
// Scene: a loaded scene, owning its root objects. The scene of objects kept across loads is a
// scene too (named "DontDestroyOnLoad"), never unloaded.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace sf {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, bool keep = false) : _name(std::move(name)), _keep(keep) {}
    ~Scene();

    const std::string& Name() const { return _name; }
    bool IsKeptAcrossLoads() const { return _keep; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }

    /// The scene file's "settings" object (lighting, fog, navigation...), or null.
    nlohmann::json& Settings() { return _settings; }

    GameObject* AddRoot(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> RemoveRoot(GameObject* go);

private:
    std::string _name;
    bool _keep;
    nlohmann::json _settings;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace sf
