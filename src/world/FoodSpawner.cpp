/*
 * Supplies the food part of the PickupSpawner cycle: the base calls Fill to create a random meal
 * at the spawner's position, and asks MayRefill once a countdown has run out.
 */
#include "world/FoodSpawner.h"

#include "core/GameModel.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"
#include "world/GameFactory.h"

#include <glm/geometric.hpp>

SF_REGISTER_COMPONENT(FoodSpawner);

void FoodSpawner::Reflect(sf::Reflector& r) {
    PickupSpawner::Reflect(r);
    r.Method("StartFood", &FoodSpawner::StartFood);
    r.Method("ActionFood", &FoodSpawner::ActionFood);
}

// Start fills directly, so the first meal appears whatever the distance; only refills are held
// back here.
bool FoodSpawner::MayRefill() const {
    sf::Component* player = GameModel::Player.Get();
    return player && glm::distance(transform().Position(), player->transform().Position()) > REFILL_DISTANCE;
}

void FoodSpawner::StartFood() {
    EnterFilled([this] { ActionFood(); });
    // Range includes both ends, so 0 and 1 can each come up.
    const auto kind = FoodTypes(sf::Random::Range(0, 1));
    const glm::vec3 at = transform().Position();
    sf::GameObject* food = GameFactory::CreateFoodPickup(kind, at);
    GameFactory::CreatePickupSpawnEffect(at);
    // The meal looks for its spawner on its parent, so without this link a touch would never start
    // the countdown.
    if (food) food->SetParentObject(gameObject());
}
