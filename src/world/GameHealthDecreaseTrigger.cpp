#include "world/GameHealthDecreaseTrigger.h"

#include "core/GameModel.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(GameHealthDecreaseTrigger);

void GameHealthDecreaseTrigger::OnTriggerEnter(sf::Collider& other) { Hurt(other); }
void GameHealthDecreaseTrigger::OnTriggerStay(sf::Collider& other) { Hurt(other); }

void GameHealthDecreaseTrigger::Hurt(const sf::Collider& other) const {
    // Inside a physics step the frame time is the step length, so the loss follows game time.
    if (other.gameObject()->CompareTag(PLAYER_TAG)) GameModel::DecreaseHealthByAttack(sf::Time::DeltaTime());
}
