#pragma once
// GameHealthDecreaseTrigger: a damage zone. While the player's collider is inside its trigger
// volume the player loses health at one full bar per second of game time (the frame time at each
// physics step), counted as an attack so the blood overlay and the death test follow.

#include "platform/scene/Component.h"

#include <string>

class GameHealthDecreaseTrigger : public sf::Component {
    SF_COMPONENT(GameHealthDecreaseTrigger)
public:
    static inline const std::string PLAYER_TAG = "Player";

    void OnTriggerEnter(sf::Collider& other) override;
    void OnTriggerStay(sf::Collider& other) override;

private:
    void Hurt(const sf::Collider& other) const;
};
