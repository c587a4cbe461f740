#pragma once
// GameRestartTrigger: a restart zone (under a drop, at the edge of the world). The player
// entering its trigger volume reloads the running scene, so the level starts over.

#include "platform/scene/Component.h"

class GameRestartTrigger : public sf::Component {
    SF_COMPONENT(GameRestartTrigger)
public:
    void OnTriggerEnter(sf::Collider& other) override;
};
