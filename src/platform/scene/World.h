#pragma once
// World: the engine's bookkeeping of everything alive — loaded scenes, the components in
// creation order (split by the lifecycle methods they override), components waiting for Start,
// the active objects by tag, and the objects waiting to be destroyed at the end of the frame. Internal to the engine layer;
// game code uses GameObject, Component and SceneManager.

#include "platform/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sf {

class Component;
struct ComponentTypeInfo;
class GameObject;
class Object;
class Scene;

class World {
public:
    static World& Get();

    std::vector<std::unique_ptr<Scene>> scenes;  // scenes[0]: objects kept across loads
    Scene* activeScene = nullptr;

    std::vector<Component*> all;  // creation order

    /// The components of one type (its subtypes included) in creation order, kept as they come
    /// and go, for the searches by type that several systems make every frame.
    struct TypeList {
        bool (*matches)(const Component*);
        std::vector<Component*> items;
        size_t dead = 0;  ///< at least as many destroyed components as items holds
    };
    /// A new list of the components `matches` accepts, filled from those alive now. Lists live
    /// as long as the program (one per searched type) and follow every engine.
    TypeList* AddTypeList(bool (*matches)(const Component*));
    std::vector<Component*> fixedUpdates, updates, lateUpdates;
    std::vector<Component*> pendingStart;
    /// Objects active in the hierarchy, by tag ("Untagged" ones are not kept), in the order
    /// they became active: tag searches run every frame and must not walk every scene.
    std::unordered_map<std::string, std::vector<GameObject*>> tagged;

    struct PendingDestroy {
        std::shared_ptr<ObjectHandle> handle;
        double due;  // on the scaled clock; 0 = end of this frame
    };
    std::vector<PendingDestroy> destroyQueue;

    void Reset();
    Scene* KeepScene() { return scenes.front().get(); }

    /// Component bookkeeping; called by GameObject.
    void Register(Component* c);
    /// Awake and OnEnable for a subtree that has just become active.
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    /// Keeps `tagged` right when an active object's tag changes.
    void Retag(GameObject* go, const std::string& oldTag);

    /// Runs Start for everything pending that can start; repeats for components created meanwhile.
    void RunStarts();
    /// Frees everything whose destroy is due (OnDisable, OnDestroy, subtree first).
    void FlushDestroys(double now);
    /// Tears down a whole scene (scene change or shutdown).
    void UnloadScene(Scene* scene);
    /// Frees an object and its subtree (after their notifications).
    void Teardown(GameObject* go);

private:
    void NotifyDestroy(GameObject* go);
    void NotifyDestroy(Component* c);
    void CompactLists();
    std::vector<std::unique_ptr<TypeList>> _typeLists;
    /// The lists that take components of a type (by the type's info).
    const std::vector<TypeList*>& ListsFor(Component* c);
    std::unordered_map<const ComponentTypeInfo*, std::vector<TypeList*>> _listsByType;
    void SetActiveInHierarchy(GameObject* go, bool active);
    void MarkDead(Component* c);
    // At least as many destroyed components as `all`, fixedUpdates, updates, lateUpdates and
    // pendingStart hold.
    size_t _deadInAll = 0;
    size_t _deadUpdates[3] = {};
    size_t _deadPending = 0;
};

}  // namespace sf
