/*
 * Classifies objects purely by name: the "Pickup" prefix is tested first, then the enum names are
 * searched for as case-sensitive substrings. WeaponPoints applies this to the loaded scenes and
 * uses Load to drop weapons not worth the walk.
 */
#include "flow/PickupNames.h"

#include "core/GameModel.h"
#include "core/WeaponsModel.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

#include <set>

bool PickupNames::IsPickup(const std::string& name) { return name.rfind("Pickup", 0) == 0; }

bool PickupNames::IsFood(const std::string& name) {
    if (!IsPickup(name)) return false;
    for (auto& [food, value] : *sf::EnumNames<FoodTypes>::Get())
        if (name.find(food) != std::string::npos) return true;
    // A pickup named just "Food", with no listed kind, still counts.
    return name.find("Food") != std::string::npos;
}

WeaponTypes PickupNames::WeaponOf(const std::string& name) {
    if (!IsPickup(name)) return WeaponTypes::None;
    // The first listed name found in the pickup's name wins, so enum order decides between
    // overlapping names.
    for (auto& [weapon, value] : *sf::EnumNames<WeaponTypes>::Get())
        if (value != WeaponTypes::None && WeaponsModel::GetWeaponsCategory(value) != WeaponCategory::Pistol &&
            name.find(weapon) != std::string::npos)
            return value;
    return WeaponTypes::None;
}

bool PickupNames::IsWeapon(const std::string& name) { return WeaponOf(name) != WeaponTypes::None; }

float PickupNames::Load(WeaponTypes weapon, float rounds) {
    // A damage entry of 30 with 120 rounds gives 30 * 120 / 60 = 60; a weapon without an entry is
    // worth 0.
    const auto it = WeaponsModel::WeaponsDamageDict.find(weapon);
    return it == WeaponsModel::WeaponsDamageDict.end() ? 0.f : it->second * rounds / 60.f;
}

std::vector<glm::vec3> PickupNames::WeaponPoints(float moreThan) {
    std::vector<glm::vec3> weapons;
    std::set<sf::GameObject*> seen;
    for (sf::Component* c : sf::SceneManager::FindObjectsOfType<sf::Component>()) {
        const WeaponTypes weapon = WeaponOf(c->gameObject()->Name());
        // An object turns up once per component, so the set keeps its point from being added
        // twice.
        if (weapon == WeaponTypes::None || !seen.insert(c->gameObject()).second) continue;
        const auto full = WeaponsModel::WeaponsMaxAmmoDict.find(weapon);
        // A load equal to the limit is dropped too, as is a weapon with no known maximum.
        if (moreThan > 0.f && (full == WeaponsModel::WeaponsMaxAmmoDict.end() || Load(weapon, float(full->second)) <= moreThan))
            continue;
        weapons.push_back(c->transform().Position());
    }
    return weapons;
}
