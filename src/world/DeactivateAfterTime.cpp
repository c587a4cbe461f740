/*
 * Counts frame time while the object is active and switches the object off once the limit is
 * passed.
 */
#include "world/DeactivateAfterTime.h"

#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(DeactivateAfterTime);

void DeactivateAfterTime::Reflect(sf::Reflector& r) {
    r.Field("_deactivateTime", _deactivateTime);
    r.Field("_timer", _timer);
}

// An activation cut short from outside would otherwise leave its partial time to shorten the next
// one.
void DeactivateAfterTime::OnEnable() { _timer = 0.f; }

void DeactivateAfterTime::Update() {
    _timer += sf::Time::DeltaTime();
    if (_timer > _deactivateTime) {
        _timer = 0.f;
        gameObject()->SetActive(false);
    }
}
