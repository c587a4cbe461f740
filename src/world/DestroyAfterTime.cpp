/*
 * Adds up frame time from one of two clocks and destroys the object once the sum exceeds TimerMax.
 */
#include "world/DestroyAfterTime.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(DestroyAfterTime);

void DestroyAfterTime::Reflect(sf::Reflector& r) {
    r.Field("TimerMax", TimerMax);
    r.Field("_timer", _timer);
    r.Field("_unscaledTime", _unscaledTime);
}

void DestroyAfterTime::Update() {
    // The clock is picked anew each update, so flipping _unscaledTime midway keeps the time
    // already counted.
    _timer += _unscaledTime ? sf::Time::UnscaledDeltaTime() : sf::Time::DeltaTime();
    if (_timer > TimerMax) sf::SceneManager::Destroy(gameObject());
}
