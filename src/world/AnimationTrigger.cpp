#include "world/AnimationTrigger.h"

#include "platform/anim/Animator.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(AnimationTrigger);

void AnimationTrigger::Reflect(sf::Reflector& r) { r.Field("_animator", _animator); }

void AnimationTrigger::Start() {
    if (_animator) _animator->SetEnabled(false);
}

void AnimationTrigger::OnTriggerEnter(sf::Collider&) {
    // Two bodies entering in one step both notify before the removal takes effect.
    if (IsDestroyRequested()) return;
    if (_animator) _animator->SetEnabled(true);
    sf::SceneManager::Destroy(this);
}
