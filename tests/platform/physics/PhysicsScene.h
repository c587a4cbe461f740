/*
 * Builds an object with a box collider in one call, so tests can lay out scenes briefly.
 */
#pragma once
// Small scene builders for physics tests.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneManager.h"

#include <string>

namespace sftest {

// Size is in full edge lengths: 2 deep at z = 5 spans 4 to 6.
inline sf::BoxCollider* MakeBox(const std::string& name, const glm::vec3& pos, const glm::vec3& size, int layer = 0,
                                bool trigger = false) {
    auto* go = sf::SceneManager::CreateGameObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    auto* box = go->AddComponent<sf::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return box;
}

}  // namespace sftest
