/*
 * Acts once, at start, and does nothing when a controller object already exists.
 */
#include "flow/LoadGameController.h"

#include "core/GameModel.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(LoadGameController);

void LoadGameController::Reflect(sf::Reflector& r) { r.Field("_levelIndex", _levelIndex); }

void LoadGameController::Start() {
    if (sf::GameObject::Find(CONTROLLER_OBJECT)) return;
    // Set before the load, since level mode's Start reads LevelIndex.
    GameModel::LevelIndex = _levelIndex;
    sf::SceneManager::LoadScene(LEVELS_SCENE);
}
