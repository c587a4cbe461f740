/*
 * Registers OnFinished by name through reflection and destroys the parent rather than its own
 * object; without a parent the call does nothing.
 */
#include "world/DestroyOnAnimationFinished.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(DestroyOnAnimationFinished);

void DestroyOnAnimationFinished::Reflect(sf::Reflector& r) { r.Method("OnFinished", &DestroyOnAnimationFinished::OnFinished); }

void DestroyOnAnimationFinished::OnFinished() {
    if (sf::GameObject* parent = gameObject()->Parent()) sf::SceneManager::Destroy(parent);
}
