#pragma once
// StickmanPoseDemo: development helper for the stickman viewer scene — dresses the armed stickman
// it sits on with a weapon and a team and keeps one of its clips playing (a firing clip restarts
// when it ends, with the weapon's firing effect on).

#include "core/WeaponsModel.h"
#include "platform/scene/Component.h"

#include <string>

class StickmanPoseDemo : public sf::Component {
    SF_COMPONENT(StickmanPoseDemo)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void Update() override;

    WeaponTypes _weapon = WeaponTypes::None;
    int _team = 1;
    /// Clip name on the stickman's Animation ("Run Rifle").
    std::string _clip;
    bool _firing = false;
};
