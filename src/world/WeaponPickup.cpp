/*
 * Decides what taking a weapon does: the zombie player only gets a tip, any other player gets the
 * weapon and the pickup is destroyed, and in every case the spawner is told.
 */
#include "world/WeaponPickup.h"

#include "core/GameModel.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "world/WeaponSpawner.h"

SF_REGISTER_COMPONENT(WeaponPickup);

void WeaponPickup::Reflect(sf::Reflector& r) { r.Field("_weaponType", _weaponType); }

void WeaponPickup::Take(bool isPlayer) {
    if (isPlayer && PlayerIsZombie()) {
        ShowZombieTip();
    } else if (isPlayer) {
        ShowPickupEffect();
        // The OnCollectWeapon handlers run inside this call, so they are done before ActiveWeapon
        // is assigned below.
        GameModel::CollectWeaponInvoke(_weaponType);
        GameModel::ActiveWeapon = _weaponType;
        GameModel::LogFlurryEvent("Pickup Weapon " + sf::EnumToString(_weaponType));
        sf::SceneManager::Destroy(gameObject());
    }
    // Also reached for the zombie player and for a taker who is not the player. A destroyed object
    // goes only when the frame is carried out, so this call can still use it.
    EmptySpawner<WeaponSpawner>();
}
