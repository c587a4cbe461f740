#pragma once
// LavaBall: a spider's thrown ball of lava. Physics carries it wherever it rolls; when it has
// lived longer than _timerMax seconds it bursts into the lava explosion, once, and is gone.

#include "platform/scene/Component.h"

class LavaBall : public sf::Component {
    SF_COMPONENT(LavaBall)
public:
    void Reflect(sf::Reflector& r) override;
    void Update() override;

    float Timer() const { return _timer; }

    float _timerMax = 7.f;  ///< seconds
    float _timer = 0.f;
};
