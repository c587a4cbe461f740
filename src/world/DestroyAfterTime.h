#pragma once
// DestroyAfterTime: removes its object once it has lived longer than TimerMax seconds
// (effects, debris, corpses).

#include "platform/scene/Component.h"

class DestroyAfterTime : public sf::Component {
    SF_COMPONENT(DestroyAfterTime)
public:
    void Reflect(sf::Reflector& r) override;
    void Update() override;

    float TimerMax = 5.f;  ///< seconds
    float _timer = 0.f;
};
