/*
 * Exempts the object from removal by scene loads once it starts.
 */
#include "world/PersistAcrossScenes.h"

#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(PersistAcrossScenes);

void PersistAcrossScenes::Start() { sf::SceneManager::DontDestroyOnLoad(gameObject()); }
