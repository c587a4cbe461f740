#pragma once
// LookAtStickman: keeps an object upright and turned towards the player (signs, speech bubbles).
// Without a player when it starts it removes itself and leaves its object as it is.

#include "platform/scene/Component.h"

class LookAtStickman : public sf::Component {
    SF_COMPONENT(LookAtStickman)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void Update() override;

private:
    void Face();
    /// The player's object.
    sf::Ref<sf::GameObject> _target;
};
