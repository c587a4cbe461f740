/*
 * Raises the win event when a collider tagged as the player enters; nothing here remembers an
 * earlier win, so entering again raises it again.
 */
#include "world/GameFinishTrigger.h"

#include "core/GameModel.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "world/GameHealthDecreaseTrigger.h"

SF_REGISTER_COMPONENT(GameFinishTrigger);

void GameFinishTrigger::OnTriggerEnter(sf::Collider& other) {
    if (other.gameObject()->CompareTag(GameHealthDecreaseTrigger::PLAYER_TAG)) GameModel::OnGameWinInvoke();
}
