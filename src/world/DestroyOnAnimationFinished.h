#pragma once
// DestroyOnAnimationFinished: sits on the animated child of an object that must go when its clip
// ends; the clip's end calls OnFinished, which destroys the parent.

#include "platform/scene/Component.h"

class DestroyOnAnimationFinished : public sf::Component {
    SF_COMPONENT(DestroyOnAnimationFinished)
public:
    void Reflect(sf::Reflector& r) override;
    void OnFinished();
};
