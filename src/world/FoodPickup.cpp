#include "world/FoodPickup.h"

#include "core/GameModel.h"
#include "core/MissionObjectivesRegistry.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"
#include "world/FoodSpawner.h"

SF_REGISTER_COMPONENT(FoodPickup);

void FoodPickup::Take(bool isPlayer) {
    if (isPlayer && PlayerIsZombie()) {
        ShowZombieTip();
    } else if (isPlayer) {
        // Drawn before the effect, whose particles draw from the same stream.
        const float meal = 0.4f + 0.4f * sf::Random::Value();
        ShowPickupEffect();
        const float before = GameModel::Food();
        GameModel::SetFood(before + meal + 0.1f);
        // Only the meal itself overflows into health, not the extra tenth on the bar.
        const float excess = before + meal - 1.f;
        if (excess > 0.f) GameModel::AddHealth(excess);
        MissionObjectivesRegistry::OnObjectiveEventFood();
        GameModel::OnCollectFoodInvoke();
        GameModel::LogFlurryEvent("Pickup Food");
        sf::SceneManager::Destroy(gameObject());
    }
    // Any touch starts the countdown, eaten or not.
    EmptySpawner<FoodSpawner>();
}
