/*
 * Sums frame times until the total passes the limit; a _timer that starts at 0.4 leaves 0.6 s of
 * the default second.
 */
#include "world/AutoDestruct.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(AutoDestruct);

void AutoDestruct::Reflect(sf::Reflector& r) {
    r.Field("_timerMax", _timerMax);
    r.Field("_timer", _timer);
}

void AutoDestruct::Update() {
    _timer += sf::Time::DeltaTime();
    if (_timer > _timerMax) sf::SceneManager::Destroy(gameObject());
}
