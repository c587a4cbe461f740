/*
 * Moves ownership of root trees into and out of a scene, keeping their scene and parent pointers
 * in step.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/GameObject.h"

#include <algorithm>

namespace sf {

Scene::~Scene() = default;

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    raw->_scene = this;
    raw->_parent = nullptr;
    raw->_transform._parent = nullptr;
    _roots.push_back(std::move(go));
    return raw;
}

// Returns null when go is not a root here, so callers test the result.
std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject* go) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [go](auto& p) { return p.get() == go; });
    if (it == _roots.end()) return nullptr;
    auto out = std::move(*it);
    _roots.erase(it);
    out->_scene = nullptr;
    return out;
}

}  // namespace sf
