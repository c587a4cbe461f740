#pragma once
// DestroyAfterTimePlayerNotLooking: after TimerMax seconds, removes its object as soon as the
// player is not looking — more than 40 m from the player and more than 60 m from the point in
// front of the player — or at once when there is no player.

#include "platform/scene/Component.h"

class DestroyAfterTimePlayerNotLooking : public sf::Component {
    SF_COMPONENT(DestroyAfterTimePlayerNotLooking)
public:
    void Reflect(sf::Reflector& r) override;
    void Update() override;

    float TimerMax = 5.f;  ///< seconds
    float _timer = 0.f;

    static constexpr float PlayerDistance = 40.f;
    static constexpr float FrontPointDistance = 60.f;
};
