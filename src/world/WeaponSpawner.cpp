/*
 * Filling enters the filled state, then creates a drawn weapon's pickup and a spawn effect at the
 * spawner's position and makes the pickup a child of the spawner. ActionWeapon does nothing,
 * because a filled spawner only waits for its pickup to be taken.
 */
#include "world/WeaponSpawner.h"

#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"
#include "world/GameFactory.h"

SF_REGISTER_COMPONENT(WeaponSpawner);

void WeaponSpawner::Reflect(sf::Reflector& r) {
    PickupSpawner::Reflect(r);
    r.Method("StartWeapon", &WeaponSpawner::StartWeapon);
    r.Method("ActionWeapon", &WeaponSpawner::ActionWeapon);
}

WeaponTypes WeaponSpawner::DrawWeapon() {
    // Both ends are included, so there are nine equally likely values. Four of them (None, the two
    // pistols and the sniper rifle) turn into M16, which together with M16's own value makes 5
    // chances in 9; each of the other four weapons has 1 in 9.
    const auto weapon = WeaponTypes(sf::Random::Range(0, 8));
    switch (weapon) {
        case WeaponTypes::None:
        case WeaponTypes::Pistol1:
        case WeaponTypes::Pistol2:
        case WeaponTypes::Sniper: return WeaponTypes::M16;
        default: return weapon;
    }
}

void WeaponSpawner::StartWeapon() {
    EnterFilled([this] { ActionWeapon(); });
    const glm::vec3 at = transform().Position();
    sf::GameObject* pickup = GameFactory::CreateWeaponPickup(DrawWeapon(), at);
    GameFactory::CreatePickupSpawnEffect(at);
    if (pickup) pickup->SetParentObject(gameObject());
}
