/*
 * Plays the floating state once at start from a randomly drawn time, if the object has an
 * animator.
 */
#include "player/SetRandomWeaponAnimationTime.h"

#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"

SF_REGISTER_COMPONENT(SetRandomWeaponAnimationTime);

void SetRandomWeaponAnimationTime::Reflect(sf::Reflector&) {}

void SetRandomWeaponAnimationTime::Start() {
    _animator = GetComponent<sf::Animator>();
    if (_animator) _animator->Play(FLOAT_STATE, 0, sf::Random::Value());
}
