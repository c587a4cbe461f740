#pragma once
// WeaponsModel: the catalogue of the nine weapon kinds - arm pose, category, full ammunition and
// damage per second of hits. Built once per run by the first Init and never changed after.
// The value names of WeaponTypes and ArmTypes are content: "Game/WeaponPickups/Pickup" + weapon,
// the hand model named after the weapon, and the arm pose "Arms" + arm type.

#include "platform/reflect/FieldCodec.h"

#include <map>

enum class WeaponTypes : int {
    None = 0,
    Pistol1 = 1,
    Pistol2 = 2,
    MachineGun = 3,
    Sniper = 4,
    Shotgun = 5,
    Ak47 = 6,
    Uzi = 7,
    M16 = 8,
};

/// Pistol and Rifle fire single shots; MachineGun (and None) fire a stream.
enum class WeaponCategory : int { None = 0, Pistol = 1, Rifle = 2, MachineGun = 3 };

enum class ArmTypes : int { NoWeapon = 0, Rifle = 1, MachineGun = 2, Pistol = 3 };

SF_ENUM_NAMES(WeaponTypes, {"None", WeaponTypes::None}, {"Pistol1", WeaponTypes::Pistol1},
              {"Pistol2", WeaponTypes::Pistol2}, {"MachineGun", WeaponTypes::MachineGun},
              {"Sniper", WeaponTypes::Sniper}, {"Shotgun", WeaponTypes::Shotgun}, {"Ak47", WeaponTypes::Ak47},
              {"Uzi", WeaponTypes::Uzi}, {"M16", WeaponTypes::M16});
SF_ENUM_NAMES(WeaponCategory, {"None", WeaponCategory::None}, {"Pistol", WeaponCategory::Pistol},
              {"Rifle", WeaponCategory::Rifle}, {"MachineGun", WeaponCategory::MachineGun});
SF_ENUM_NAMES(ArmTypes, {"NoWeapon", ArmTypes::NoWeapon}, {"Rifle", ArmTypes::Rifle},
              {"MachineGun", ArmTypes::MachineGun}, {"Pistol", ArmTypes::Pistol});

class WeaponsModel {
public:
    /// Arm pose per weapon.
    static inline std::map<WeaponTypes, ArmTypes> WeaponArmsDict;
    static inline std::map<WeaponTypes, WeaponCategory> WeaponsCategoriesDict;
    /// Rounds given when the player takes the weapon.
    static inline std::map<WeaponTypes, int> WeaponsMaxAmmoDict;
    /// Damage per second of hits, on health bars where 1 is full.
    static inline std::map<WeaponTypes, float> WeaponsDamageDict;

    /// Builds the four maps; does nothing once they are built.
    static void Init();
    /// True once Init has built the maps (readers that may run first test this).
    static bool IsInited() { return _inited; }
    /// The weapon's category; None while the catalogue is not built.
    static WeaponCategory GetWeaponsCategory(WeaponTypes weapon);
    /// Rounds left as a fraction of the weapon's full load, as the HUDs' ammunition bars show
    /// it; a weapon without a full load reads 1 while it has rounds and 0 without.
    static float AmmoFraction(WeaponTypes weapon, float ammo);

    /// Back to the state at app start: no catalogue.
    static void ResetStaticState();

private:
    static inline bool _inited = false;
};
