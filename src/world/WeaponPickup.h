#pragma once
// WeaponPickup: a gun lying in the arena, at a weapon spawner or dropped by an NPC. Taking it
// replaces whatever the player holds, with the new weapon's full ammunition. The zombie player
// cannot carry one.

#include "core/WeaponsModel.h"
#include "world/Pickup.h"

class WeaponPickup : public Pickup {
    SF_COMPONENT(WeaponPickup)
public:
    void Reflect(sf::Reflector& r) override;

    /// The weapon it gives.
    WeaponTypes _weaponType = WeaponTypes::None;

protected:
    void Take(bool isPlayer) override;
};
