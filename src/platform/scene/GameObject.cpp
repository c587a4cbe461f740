/*
 * Keeps the tree of game objects: a parent owns its children, a scene owns its roots, and each
 * object owns its components. An object runs only while it and all its ancestors are active, so
 * changes to the active flag, the parent or the scene end in the World's Activate or Deactivate
 * when that combined state flips. Moving an object goes through Detach, which hands over
 * ownership, and then AdoptChild or the scene's AddRoot. The static searches walk the loaded
 * scenes or the World's lists by tag.
 */
#include "platform/scene/GameObject.h"

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace sf {

GameObject::GameObject(std::string name) : _name(std::move(name)), _transform(this) {}

GameObject::~GameObject() {
    // Children first, then components: the reverse of building.
    _children.clear();
    _components.clear();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
}

void GameObject::SetTag(std::string t) {
    std::string old = std::move(_tag);
    _tag = std::move(t);
    // The old tag goes along because _tag already holds the new one by now.
    World::Get().Retag(this, old);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Errorf("GameObject {}: layer {} is outside 0..31", _name, layer);
        return;
    }
    if (_layer == layer) return;
    _layer = layer;
    _transform.Touch();  // physics keeps the layer beside the pose
}

// Only a root records its scene (AdoptChild clears it on a child), so the answer is found at the
// top of the tree; null for a detached tree.
Scene* GameObject::GetScene() const {
    const GameObject* g = this;
    while (g->_parent) g = g->_parent;
    return g->_scene;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A root counts as having an active parent only while it is in a scene, so a detached object
    // can be set active without waking anything.
    bool parentActive = _parent ? _parent->_activeInHierarchy : (GetScene() != nullptr);
    bool was = _activeInHierarchy;
    bool now = active && parentActive;
    // Switching on a child of an inactive parent ends here: was and now are both false, and only
    // _activeSelf remembers the wish until the parent wakes.
    if (was == now) return;
    if (now) World::Get().Activate(this);
    else World::Get().Deactivate(this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = _activeSelf && parentActive;
    if (now == _activeInHierarchy) return;
    if (now) World::Get().Activate(this);
    else World::Get().Deactivate(this);
}

GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->_parent = this;
    raw->_scene = nullptr;
    raw->_transform._parent = &_transform;
    raw->_transform.MarkDirty();
    _children.push_back(std::move(child));
    return raw;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
        if (it == siblings.end()) return nullptr;
        // The pointer is moved out before the erase; erasing it while it still owned this object
        // would delete the object in the middle of its own method.
        auto out = std::move(*it);
        siblings.erase(it);
        _parent = nullptr;
        _transform._parent = nullptr;
        return out;
    }
    if (_scene) return _scene->RemoveRoot(this);
    return nullptr;
}

void GameObject::SetParentObject(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A parent inside this object's own subtree would close a loop of owners that no scene holds.
    if (parent && parent->transform().IsChildOf(&_transform)) {
        Log::Errorf("GameObject {}: cannot be parented under its own descendant {}", _name, parent->_name);
        return;
    }
    // World pose and scene are read before Detach, which cuts the links they are worked out from.
    glm::vec3 pos = _transform.Position();
    glm::quat rot = _transform.Rotation();
    glm::vec3 scale = _transform.LossyScale();
    Scene* scene = GetScene();
    auto self = Detach();
    if (!self) {
        Log::Errorf("GameObject {}: not in a scene, cannot be re-parented", _name);
        return;
    }
    if (parent) parent->AdoptChild(std::move(self));
    else {
        // A child of a detached tree has no scene of its own to return to, so it becomes a root of
        // the active one.
        Scene* target = scene ? scene : World::Get().activeScene;
        target->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        _transform.SetPosition(pos);
        _transform.SetRotation(rot);
        glm::vec3 ps = parent ? parent->transform().LossyScale() : glm::vec3(1.f);
        glm::vec3 local = scale;
        // Per axis, local scale is world scale over the parent's: 6 under a parent of 2 gives 3. A
        // parent flattened to 0 cannot be divided by, so the world value is kept.
        for (int i = 0; i < 3; ++i) local[i] = ps[i] != 0.f ? scale[i] / ps[i] : scale[i];
        _transform.SetLocalScale(local);
    }
    _transform.MarkDirty();
    // Comes last, so that whatever wakes here already has its new parent and pose. With no parent
    // the object is now a scene root, which counts as under an active parent.
    UpdateActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
}

// Takes ownership and sets the back pointers before Awake can use them. On an inactive object
// nothing more happens here, and _awoken stays false.
void GameObject::Attach(std::unique_ptr<Component> c, const ComponentTypeInfo* info) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_typeInfo = info;
    _components.push_back(std::move(c));
    if (_activeInHierarchy) {
        auto& w = World::Get();
        w.Register(raw);
        raw->_awoken = true;
        raw->Awake();
        // Everything is asked again because Awake may have disabled the component, deactivated the
        // object or destroyed the component.
        if (raw->_enabled && _activeInHierarchy && !raw->_destroyed) w.EnableComponent(raw);
    }
}

Component* GameObject::AddComponent(const std::string& typeName) {
    auto* info = ComponentRegistry::Find(typeName);
    if (!info || !info->create) {
        Log::Errorf("AddComponent: no component type named {}", typeName);
        return nullptr;
    }
    auto c = info->create();
    Component* raw = c.get();
    Attach(std::move(c), info);
    return raw;
}

namespace {
GameObject* FindInTree(GameObject* go, const std::string& name) {
    // An inactive object hides its whole subtree from the search; otherwise an object is tested
    // before its children, in order.
    if (!go->ActiveInHierarchy()) return nullptr;
    if (go->Name() == name) return go;
    for (auto& c : go->Children())
        if (auto* f = FindInTree(c.get(), name)) return f;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    auto& w = World::Get();
    size_t slash = nameOrPath.find('/');
    for (auto& s : w.scenes) {
        for (auto& r : s->Roots()) {
            if (slash != std::string::npos) {
                // For "A/B/C" the root must be named A, and "B/C" is looked up from its transform.
                // A root without an active match does not end the search, since another root may
                // share the name.
                if (r->Name() != nameOrPath.substr(0, slash) || !r->ActiveInHierarchy()) continue;
                Transform* t = r->transform().Find(nameOrPath.substr(slash + 1));
                if (t && t->gameObject()->ActiveInHierarchy()) return t->gameObject();
            } else if (auto* f = FindInTree(r.get(), nameOrPath)) {
                return f;
            }
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    // The kept list answers unless several objects share the tag; then the first is the one a
    // depth-first walk meets first, and only a walk can tell which.
    auto& tagged = World::Get().tagged;
    auto it = tagged.find(tag);
    if (it == tagged.end()) return nullptr;
    GameObject* only = nullptr;
    int live = 0;
    for (GameObject* g : it->second)
        if (!g->_destroyRequested) only = g, ++live;
    // With none left this is null, with one it is that object; objects already asked to be
    // destroyed do not count.
    if (live <= 1) return only;
    // A lambda cannot name itself, so it is handed itself as an argument in order to recurse.
    auto search = [&tag](auto& self, GameObject* g) -> GameObject* {
        if (!g->ActiveInHierarchy()) return nullptr;
        if (g->_tag == tag && !g->_destroyRequested) return g;
        for (auto& c : g->Children())
            if (GameObject* found = self(self, c.get())) return found;
        return nullptr;
    };
    for (auto& s : World::Get().scenes)
        for (auto& r : s->Roots())
            if (GameObject* found = search(search, r.get())) return found;
    return nullptr;
}

// Returns a copy in the order of the World's list, which need not be hierarchy order; an unknown
// tag gives an empty list.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    auto& tagged = World::Get().tagged;
    if (auto it = tagged.find(tag); it != tagged.end())
        for (GameObject* g : it->second)
            if (!g->_destroyRequested) out.push_back(g);
    return out;
}

}  // namespace sf
