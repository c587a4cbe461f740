#include "world/AddRandomForce.h"

#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"

SF_REGISTER_COMPONENT(AddRandomForce);

void AddRandomForce::Reflect(sf::Reflector& r) {
    r.Field("_rigidbody", _rigidbody);
    r.Field("_force", _force);
}

void AddRandomForce::Start() {
    if (!_rigidbody || _force == 0) return;
    const int f = _force;
    // A force for one physics step, not an impulse: heavier bodies fly less far.
    const glm::vec3 force(float(sf::Random::Range(-f, f - 1)), float(sf::Random::Range(-f, f - 1)),
                          float(sf::Random::Range(-2 * f, -f)));
    _rigidbody->AddRelativeForce(force, sf::ForceMode::Force);
}
