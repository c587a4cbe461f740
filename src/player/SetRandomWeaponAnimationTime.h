#pragma once
// SetRandomWeaponAnimationTime: starts a floating weapon's bob at a random point of its cycle,
// so that pickups lying side by side do not move in step.

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"

class SetRandomWeaponAnimationTime : public sf::Component {
    SF_COMPONENT(SetRandomWeaponAnimationTime)
public:
    static inline const char* FLOAT_STATE = "WeaponFloat";

    void Reflect(sf::Reflector& r) override;
    void Start() override;

private:
    sf::Ref<sf::Animator> _animator;
};
