/*
 * Fills by reactivating the referenced pack instead of creating one, so a single object serves
 * every cycle.
 */
#include "world/HealthSpawner.h"

#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(HealthSpawner);

void HealthSpawner::Reflect(sf::Reflector& r) {
    // The base call registers StartEmpty and ActionEmpty for this type too.
    PickupSpawner::Reflect(r);
    r.Field("_health", _health);
    r.Method("StartHealth", &HealthSpawner::StartHealth);
    r.Method("ActionHealth", &HealthSpawner::ActionHealth);
}

void HealthSpawner::StartHealth() {
    // The filled state is entered even when _health is unset; the spawner then has nothing to
    // show.
    EnterFilled([this] { ActionHealth(); });
    if (sf::GameObject* health = _health.Get()) health->SetActive(true);
}
