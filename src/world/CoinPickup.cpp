/*
 * Pays out to the player only; for anyone else Take returns early and the coin stays where it is.
 */
#include "world/CoinPickup.h"

#include "core/GameModel.h"
#include "core/MissionObjectivesRegistry.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(CoinPickup);

void CoinPickup::Take(bool isPlayer) {
    if (!isPlayer) return;
    ShowPickupEffect();
    // The total is stored before the two notifications go out, so their handlers can read the new
    // count.
    GameModel::SetCoins(GameModel::CountUp(GameModel::Coins()));
    MissionObjectivesRegistry::OnObjectiveEventCoin();
    GameModel::OnCollectCoinsInvoke();
    sf::SceneManager::Destroy(gameObject());
}
