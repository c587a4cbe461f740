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
    return name.find("Food") != std::string::npos;
}

bool PickupNames::IsWeapon(const std::string& name) {
    if (!IsPickup(name)) return false;
    for (auto& [weapon, value] : *sf::EnumNames<WeaponTypes>::Get())
        if (value != WeaponTypes::None && WeaponsModel::GetWeaponsCategory(value) != WeaponCategory::Pistol &&
            name.find(weapon) != std::string::npos)
            return true;
    return false;
}

std::vector<glm::vec3> PickupNames::WeaponPoints() {
    std::vector<glm::vec3> weapons;
    std::set<sf::GameObject*> seen;
    for (sf::Component* c : sf::SceneManager::FindObjectsOfType<sf::Component>())
        if (IsWeapon(c->gameObject()->Name()) && seen.insert(c->gameObject()).second)
            weapons.push_back(c->transform().Position());
    return weapons;
}
