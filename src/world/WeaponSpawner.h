#pragma once
// WeaponSpawner: a point of the arena that offers a rifle or a machine gun; M16s come up most
// often, pistols and the sniper rifle never.

#include "core/WeaponsModel.h"
#include "world/PickupSpawner.h"

class WeaponSpawner : public PickupSpawner {
    SF_COMPONENT(WeaponSpawner)
public:
    void Reflect(sf::Reflector& r) override;

    void StartWeapon();
    void ActionWeapon() {}

    /// A weapon drawn over all nine kinds, with the ones a spawner does not offer turned into M16.
    static WeaponTypes DrawWeapon();

protected:
    void Fill() override { StartWeapon(); }
};
