#pragma once
// AddRandomForce: flings debris and fresh ragdolls once as they appear — a push backwards along
// the body's own negative Z with a random sideways and vertical part, scaled by _force.

#include "platform/scene/Component.h"

namespace sf {
class Rigidbody;
}

class AddRandomForce : public sf::Component {
    SF_COMPONENT(AddRandomForce)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;

    sf::Ref<sf::Rigidbody> _rigidbody;
    /// Newtons: x and y are drawn from -_force to _force - 1, z from -2 _force to -_force.
    int _force = 0;
};
