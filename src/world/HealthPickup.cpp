/*
 * Heals only the player, but any taker starts the spawner's countdown and hides the pack.
 */
#include "world/HealthPickup.h"

#include "core/GameModel.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/time/Random.h"
#include "world/HealthSpawner.h"

SF_REGISTER_COMPONENT(HealthPickup);

void HealthPickup::Take(bool isPlayer) {
    if (isPlayer) {
        // A random value of 0.5 heals 0.55. It is drawn before the effect, whose particles use the
        // same random stream.
        const float heal = 0.3f + 0.5f * sf::Random::Value();
        ShowPickupEffect();
        GameModel::AddHealth(heal);
    }
    EmptySpawner<HealthSpawner>();
    // Hidden rather than destroyed, because HealthSpawner refers to this same object and
    // reactivates it.
    gameObject()->SetActive(false);
}
