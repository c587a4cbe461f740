#pragma once
// DeactivateAfterTime: hides its object _deactivateTime seconds after each activation (muzzle
// flashes); activating it again shows it for the same time.

#include "platform/scene/Component.h"

class DeactivateAfterTime : public sf::Component {
    SF_COMPONENT(DeactivateAfterTime)
public:
    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void Update() override;

    float _deactivateTime = 0.1f;  ///< seconds
    float _timer = 0.f;
};
