#pragma once
// GameFactory: the one way the game creates scene objects that no scene places by hand — the
// player, NPCs, pickups, impacts, ragdolls, lava balls, one-shot sounds, kill texts — each from
// a resource template by path, and the additive load of a level scene. Blood impacts of either
// kind are throttled to one per 0.1 s. A missing template logs an error and creates nothing.

#include "core/GameEnums.h"
#include "core/WeaponsModel.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace sf {
class GameObject;
}

class GameFactory {
public:
    static inline const std::string PICKUP = "Game/Pickup";
    static inline const std::string ZOMBIE_BLOOD_IMPACT = "Game/ZombieBloodImpact";
    static inline const std::string BLOOD_IMPACT = "Game/BloodImpact";
    static inline const std::string BULLET_IMPACT = "Game/BulletImpact";
    static inline const std::string RAGDOLL = "Game/Ragdoll";
    static inline const std::string RAGDOLL_ZOMBIE = "Game/RagdollZombie";
    static inline const std::string RAGDOLL_SPIDER = "Game/SpiderRagdoll";
    static inline const std::string WEAPONS_PICKUPS_PATH = "Game/WeaponPickups/Pickup";
    static inline const std::string SPAWN_PICKUP = "Game/WeaponPickups/SpawnPickup";
    static inline const std::string FOOD_PICKUPS_PATH = "Game/FoodPickups/Pickup";
    static inline const std::string ENEMY_STICKMAN_PATH = "Game/Enemy";
    static inline const std::string LAVA_BALL = "Game/LavaBall";
    static inline const std::string EXPLOSION_LAVA_BALL = "Game/ExplosionLavaBall";
    static inline const std::string SPIDER = "Game/Spider";
    static inline const std::string TEXT_GOOD_KILL = "TextEffects/GoodKill";
    static inline const std::string TEXT_DOUBLE_KILL = "TextEffects/DoubleKill";
    static inline const std::string TEXT_TRIPLE_KILL = "TextEffects/TripleKill";
    static inline const std::string TEXT_MEGA_KILL = "TextEffects/MegaKill";

    /// The least gap in seconds between two blood impacts of either kind.
    static constexpr float _timeBetweenImpacts = 0.1f;
    /// Scene-clock seconds of the last blood impact; back to 0 whenever a scene load restarts the clock.
    static inline float _lastImpactTime = 0.f;

    using Vec3 = glm::vec3;
    using Quat = glm::quat;

    static sf::GameObject* CreateFromTemplate(const std::string& path, const Vec3& position);
    static sf::GameObject* CreateFromTemplate(const std::string& path, const Vec3& position, const Quat& rotation);

    static sf::GameObject* CreatePickupEffect(const Vec3& position);
    static sf::GameObject* CreatePickupSpawnEffect(const Vec3& position);
    static sf::GameObject* CreateWeaponPickup(WeaponTypes weapon, const Vec3& position);
    /// The parameter keeps its historical name.
    static sf::GameObject* CreateFoodPickup(FoodTypes weapon, const Vec3& position);
    static sf::GameObject* CreateBulletImpact(const Vec3& position, const Quat& rotation);
    /// Null when within 0.1 s of the last blood impact.
    static sf::GameObject* CreateBloodImpact(const Vec3& position, const Quat& rotation);
    static sf::GameObject* CreateZombieBloodImpact(const Vec3& position, const Quat& rotation);
    static sf::GameObject* CreateRagdoll(const Vec3& position, const Quat& rotation);
    static sf::GameObject* CreateRagdollZombie(const Vec3& position, const Quat& rotation);
    static sf::GameObject* CreateSpiderRagdoll(const Vec3& position, const Quat& rotation);
    /// The level spawner's NPC.
    static sf::GameObject* CreateEnemy(const Vec3& position);
    /// "Game/EnemyBlue" for team 1, "Game/EnemyRed" for any other team.
    static sf::GameObject* CreateEnemy(const Vec3& position, int team);
    static sf::GameObject* CreateEnemyMelee(const Vec3& position);
    static sf::GameObject* CreateEnemyZombie(const Vec3& position);
    static sf::GameObject* CreateEnemySpider(const Vec3& position);
    static sf::GameObject* CreateLavaBall(const Vec3& position);
    static sf::GameObject* CreateLavaBallExplosion(const Vec3& position);
    static sf::GameObject* CreateTextGoodKill(const Vec3& position);
    static sf::GameObject* CreateTextDoubleKill(const Vec3& position);
    static sf::GameObject* CreateTextTripleKill(const Vec3& position);
    static sf::GameObject* CreateTextMegaKill(const Vec3& position);
    /// Loads "Level" + GameModel.LevelIndex on top of the running scene.
    static void CreateLevel();

    static void ResetStaticState();

private:
    static sf::GameObject* CreateThrottledBlood(const std::string& path, const Vec3& position, const Quat& rotation);
};
