#include "npc/LavaBall.h"

#include "world/GameFactory.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(LavaBall);

void LavaBall::Reflect(sf::Reflector& r) {
    r.Field("_timerMax", _timerMax);
    r.Field("_timer", _timer);
}

void LavaBall::Update() {
    // The ball stays until the end of the frame; it must not burst a second time meanwhile.
    if (gameObject()->IsDestroyRequested()) return;
    _timer += sf::Time::DeltaTime();
    if (_timer <= _timerMax) return;
    GameFactory::CreateLavaBallExplosion(transform().Position());
    sf::SceneManager::Destroy(gameObject());
}
