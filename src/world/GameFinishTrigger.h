#pragma once
// GameFinishTrigger: a level's finish zone. The player walking into its trigger volume wins the
// level (through GameModel.OnGameWin, which the level controller handles once).

#include "platform/scene/Component.h"

class GameFinishTrigger : public sf::Component {
    SF_COMPONENT(GameFinishTrigger)
public:
    void OnTriggerEnter(sf::Collider& other) override;
};
