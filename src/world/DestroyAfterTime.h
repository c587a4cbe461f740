#pragma once
// DestroyAfterTime: removes its object once it has lived longer than TimerMax seconds
// (effects, debris, corpses). Game time by default, so a pause keeps what it shows; an interface
// effect that must not outstay a pause counts real time instead (_unscaledTime).

#include "platform/scene/Component.h"

class DestroyAfterTime : public sf::Component {
    SF_COMPONENT(DestroyAfterTime)
public:
    void Reflect(sf::Reflector& r) override;
    void Update() override;

    float TimerMax = 5.f;  ///< seconds
    float _timer = 0.f;
    bool _unscaledTime = false;
};
