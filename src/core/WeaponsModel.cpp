/*
 * Spreads one table of weapons over four maps keyed by weapon. Until Init has run, the lookups
 * still answer, but with fallbacks: no category, and no full load to measure ammunition against.
 */
#include "core/WeaponsModel.h"

void WeaponsModel::Init() {
    if (_inited) return;
    struct Entry {
        WeaponTypes weapon;
        ArmTypes arms;
        WeaponCategory category;
        int maxAmmo;
        float damage;
    };
    // Pistols carry 0 rounds because they never run out; the sniper's 0 rounds make the player
    // fall back to a pistol on its first frame of fire.
    static const Entry catalogue[] = {
        {WeaponTypes::None, ArmTypes::NoWeapon, WeaponCategory::None, 0, 0.f},
        {WeaponTypes::Pistol1, ArmTypes::Pistol, WeaponCategory::Pistol, 0, 1.1f},
        {WeaponTypes::Pistol2, ArmTypes::Pistol, WeaponCategory::Pistol, 0, 0.8f},
        {WeaponTypes::MachineGun, ArmTypes::MachineGun, WeaponCategory::MachineGun, 350, 1.45f},
        {WeaponTypes::Sniper, ArmTypes::Rifle, WeaponCategory::Rifle, 0, 0.f},
        {WeaponTypes::Shotgun, ArmTypes::Rifle, WeaponCategory::Rifle, 40, 6.f},
        {WeaponTypes::Ak47, ArmTypes::MachineGun, WeaponCategory::MachineGun, 300, 1.27f},
        {WeaponTypes::Uzi, ArmTypes::MachineGun, WeaponCategory::MachineGun, 250, 1.4f},
        {WeaponTypes::M16, ArmTypes::MachineGun, WeaponCategory::MachineGun, 400, 1.32f},
    };
    for (const auto& e : catalogue) {
        // Each row writes all four maps, so they share the same keys.
        WeaponArmsDict[e.weapon] = e.arms;
        WeaponsCategoriesDict[e.weapon] = e.category;
        WeaponsMaxAmmoDict[e.weapon] = e.maxAmmo;
        WeaponsDamageDict[e.weapon] = e.damage;
    }
    _inited = true;
}

WeaponCategory WeaponsModel::GetWeaponsCategory(WeaponTypes weapon) {
    // Uses find because operator[] would insert an entry for a missing weapon.
    auto it = WeaponsCategoriesDict.find(weapon);
    return it == WeaponsCategoriesDict.end() ? WeaponCategory::None : it->second;
}

float WeaponsModel::AmmoFraction(WeaponTypes weapon, float ammo) {
    auto it = WeaponsMaxAmmoDict.find(weapon);
    const float full = it == WeaponsMaxAmmoDict.end() ? 0.f : static_cast<float>(it->second);
    // With a full load of 350, 70 rounds give 0.2. The test for zero avoids a division by zero for
    // pistols. The result is not clamped, so more rounds than a full load read above 1.
    return full > 0.f ? ammo / full : (ammo > 0.f ? 1.f : 0.f);
}

void WeaponsModel::ResetStaticState() {
    WeaponArmsDict.clear();
    WeaponsCategoriesDict.clear();
    WeaponsMaxAmmoDict.clear();
    WeaponsDamageDict.clear();
    // Has to fall together with the maps, or the next Init would return early and leave them
    // empty.
    _inited = false;
}
