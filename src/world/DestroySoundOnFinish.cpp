/*
 * Polls the source each frame and treats a missing one as finished, so playback must have begun
 * before the first update.
 */
#include "world/DestroySoundOnFinish.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(DestroySoundOnFinish);

void DestroySoundOnFinish::Reflect(sf::Reflector& r) { r.Field("_audio", _audio); }

void DestroySoundOnFinish::Update() {
    if (!_audio || !_audio->IsPlaying()) sf::SceneManager::Destroy(gameObject());
}
