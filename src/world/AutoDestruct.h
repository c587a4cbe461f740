#pragma once
// AutoDestruct: removes its object once it has lived longer than _timerMax seconds (1 by default),
// for short effects.

#include "platform/scene/Component.h"

class AutoDestruct : public sf::Component {
    SF_COMPONENT(AutoDestruct)
public:
    void Reflect(sf::Reflector& r) override;
    void Update() override;

    float _timerMax = 1.f;  ///< seconds
    float _timer = 0.f;
};
