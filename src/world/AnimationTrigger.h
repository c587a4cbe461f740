#pragma once
// AnimationTrigger: holds a scene animation (a falling tree, an opening gate) until something
// first walks into its trigger volume, then lets it play and removes itself, so it starts once.

#include "platform/scene/Component.h"

namespace sf {
class Animator;
}

class AnimationTrigger : public sf::Component {
    SF_COMPONENT(AnimationTrigger)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void OnTriggerEnter(sf::Collider& other) override;

    sf::Ref<sf::Animator> _animator;
};
