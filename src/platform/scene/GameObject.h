#pragma once
// GameObject: a named node of a scene with a transform, components and children. It owns its
// components and children; everything else holds Refs. Destroy marks it, and it goes (subtree
// first) at the end of the frame.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sf {

class Component;
class Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string t);
    bool CompareTag(const std::string& t) const { return _tag == t; }
    /// Physics layer, 0 to 31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activation follows the hierarchy; OnEnable/OnDisable fire where it changes.
    void SetActive(bool active);

    GameObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    Scene* GetScene() const;

    /// Adds a component; Awake and OnEnable run at once when the object is active.
    template <class T> T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), TypeInfoFor<T>());
        return raw;
    }
    Component* AddComponent(const std::string& typeName);

    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyRequested) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first, this object included; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto& ch : _children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->_parent)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Finds an active object by name, or by a path "Root/Child", across loaded scenes.
    static GameObject* Find(const std::string& nameOrPath);
    /// The first active object with the tag, depth first across loaded scenes.
    static GameObject* FindWithTag(const std::string& tag);
    /// Every active object with the tag, in the order they became active.
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    /// Re-parents the object (null: a root of the active scene). See Transform::SetParent.
    void SetParentObject(GameObject* parent, bool worldPositionStays = true);

    // Used by the engine to build content before the lifecycle starts.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);
    GameObject* AdoptChild(std::unique_ptr<GameObject> child);
    void Attach(std::unique_ptr<Component> c, const struct ComponentTypeInfo* info);
    /// Room for this many components and children, when the builder knows how many come.
    void Reserve(size_t components, size_t children) {
        _components.reserve(components);
        _children.reserve(children);
    }

private:
    friend class SceneManager;
    friend class World;
    friend class Scene;
    template <class T> static const ComponentTypeInfo* TypeInfoFor();

    void UpdateActiveInHierarchy(bool parentActive);
    std::unique_ptr<GameObject> Detach();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;  // false until it is placed in a scene
    Transform _transform;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

/// Objects and components by type, across loaded scenes (active objects, enabled or not).
template <class T> T* FindObjectOfType();
template <class T> std::vector<T*> FindObjectsOfType();

}  // namespace sf

#include "platform/reflect/ComponentRegistry.h"

namespace sf {
template <class T> const ComponentTypeInfo* GameObject::TypeInfoFor() { return &ComponentRegistry::InfoFor<T>(); }
inline bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->ActiveInHierarchy(); }
template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }
namespace detail {
template <class T> T* GetComponentOf(GameObject* go) { return go->GetComponent<T>(); }
}  // namespace detail
}  // namespace sf
