#pragma once
// HitTarget: what the player's line of fire can hurt. Every NPC's base component implements it,
// and so does the practice dummy; the shooter finds it on the scene object its ray met (or, for
// a hit zone, on the nearest ancestor that carries one) and never needs to know the NPC kind.

#include "core/GameEnums.h"

#include <glm/glm.hpp>

namespace sf {
class GameObject;
}

class HitTarget {
public:
    virtual ~HitTarget() = default;

    /// amount: health bars (1 is full); byPlayer: the player's weapon dealt it.
    virtual void GetDamage(float amount, bool byPlayer) = 0;
    /// 0 zombie, 1 blue, 2 red.
    virtual int HitTeam() const = 0;
    /// What an impact on it sprays.
    virtual BloodType HitBloodType() const = 0;
    /// World point where impacts on it appear.
    virtual glm::vec3 HitBloodPoint() const = 0;

    /// The live target component on an object, if it carries one.
    static HitTarget* On(const sf::GameObject* go);
    /// The target on the object or on its nearest ancestor that carries one (hit zones).
    static HitTarget* InParents(const sf::GameObject* go);
    /// The first enabled target met by the line of fire: one ray along forward for each whole
    /// metre of height from low to high above origin, up to range metres. Colliders tagged
    /// "Enemy" carry their target; "EnemyHitZone" leads to the nearest ancestor's.
    static HitTarget* InLineOfFire(const glm::vec3& origin, const glm::vec3& forward, int low, int high, float range);
};
