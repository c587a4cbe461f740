/*
 * Checks the entering collider's object for the player tag and reloads the active scene on a
 * match; anything tagged otherwise has no effect.
 */
#include "world/GameRestartTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "world/GameHealthDecreaseTrigger.h"

SF_REGISTER_COMPONENT(GameRestartTrigger);

void GameRestartTrigger::OnTriggerEnter(sf::Collider& other) {
    if (other.gameObject()->CompareTag(GameHealthDecreaseTrigger::PLAYER_TAG)) sf::SceneManager::ReloadActiveScene();
}
