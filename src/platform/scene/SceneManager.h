#pragma once
// SceneManager: loading scenes (replace, additive, reload), the active scene's name, creating
// objects from templates, destroying objects and components at the end of the frame, keeping
// objects across loads, and finding components by type.

#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <functional>
#include <type_traits>
#include <string>
#include <vector>

namespace sf {

class Scene;
class Component;

enum class LoadMode { Single, Additive };

class SceneManager {
public:
    /// Asks for a load at the end of this frame. False (and an error line) for an unknown scene.
    static bool LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    static void ReloadActiveScene();
    static std::string ActiveSceneName();
    static bool SceneExists(const std::string& name);
    /// Loads a scene now (used at start and by tests); throws ContentError on bad content.
    static void LoadSceneNow(const std::string& name, LoadMode mode = LoadMode::Single);
    static bool HasPendingLoad();

    /// Creates an object from a template path at a pose, in the active scene (or under parent).
    /// A missing or broken template logs an error line and creates nothing (returns null).
    static GameObject* Instantiate(const std::string& templatePath, const glm::vec3& position = glm::vec3(0),
                                   const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
    static GameObject* Instantiate(const TemplateRef& t, const glm::vec3& position = glm::vec3(0),
                                   const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr) {
        return Instantiate(t.path, position, rotation, parent);
    }
    /// An empty active object in the active scene (or under parent).
    static GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    /// Places a detached tree into the active scene (or under parent) and starts its lifecycle.
    static GameObject* Place(std::unique_ptr<GameObject> go, Transform* parent = nullptr);

    /// The object (or component) goes at the end of the frame, or after delay scaled seconds.
    static void Destroy(GameObject* go, float delay = 0.f);
    static void Destroy(Component* c, float delay = 0.f);
    /// Moves a root object (or the root of this object) to the scene kept across loads.
    static void DontDestroyOnLoad(GameObject* go);

    /// Every live component of an active object, in creation order.
    template <class T> static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        for (Component* c : ComponentsOfType<T>())
            if (!c->IsDestroyRequested() && c->gameObject()->ActiveInHierarchy()) out.push_back(static_cast<T*>(c));
        return out;
    }
    template <class T> static T* FindObjectOfType() {
        for (Component* c : ComponentsOfType<T>())
            if (!c->IsDestroyRequested() && c->gameObject()->ActiveInHierarchy()) return static_cast<T*>(c);
        return nullptr;
    }

    /// Called after every load with the scene and its mode (physics, navigation, trace).
    using LoadListener = std::function<void(Scene&, LoadMode)>;
    static int AddLoadListener(LoadListener l);
    static void RemoveLoadListener(int id);

    // Engine use: run the loads asked for this frame.
    static void ProcessPendingLoads();
    static void ClearPendingLoads();

private:
    /// Every registered component that is a T, in creation order, live or not: kept per type as
    /// components come and go, so that a search is not a cast of every component in the world
    /// (several systems search every frame).
    template <class T> static const std::vector<Component*>& ComponentsOfType() {
        static_assert(std::is_base_of_v<Component, T>, "searches by type find components");
        static World::TypeList* list =
            World::Get().AddTypeList([](const Component* c) { return ComponentCast<const T>(c) != nullptr; });
        return list->items;
    }
};

template <class T> T* FindObjectOfType() { return SceneManager::FindObjectOfType<T>(); }
template <class T> std::vector<T*> FindObjectsOfType() { return SceneManager::FindObjectsOfType<T>(); }

}  // namespace sf
