#pragma once
// PickupNames: the bot knows pickups by their names, as a player knows them by their looks:
// "PickupBurger", "PickupAk47" and the like.

#include "core/WeaponsModel.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class PickupNames {
public:
    static bool IsPickup(const std::string& name);
    static bool IsFood(const std::string& name);
    /// A weapon better than a pistol.
    static bool IsWeapon(const std::string& name);
    /// The weapon better than a pistol that a pickup of this name gives, or None.
    static WeaponTypes WeaponOf(const std::string& name);
    /// What `rounds` of a weapon are worth: the damage they deal when every one hits (a
    /// magazine empties at sixty rounds a second).
    static float Load(WeaponTypes weapon, float rounds);
    /// Where the weapon pickups better than a pistol lie in the loaded scenes; with `moreThan`,
    /// only those whose full load is worth more than that.
    static std::vector<glm::vec3> WeaponPoints(float moreThan = 0.f);
};
