/*
 * Turns gameplay requests into scene objects: the Create functions choose a template path and
 * CreateFromTemplate hands it to SceneManager::Instantiate. Blood passes a throttle first, whose
 * time stamp is a static shared by both kinds and cleared by a reset hook and by single-mode scene
 * loads. Callers must be ready for a null result, which throttled blood gives in normal play.
 * CreateLevel stands apart, as it loads a whole scene and returns nothing.
 */
#include "world/GameFactory.h"

#include "core/GameModel.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

namespace {
// The glm::quat constructor takes w first, so this is no rotation.
const glm::quat kIdentity(1.f, 0.f, 0.f, 0.f);
// The comma expression adds the hook during static initialisation and then yields true; the flag
// exists only to make that call run.
const bool registered = (GameModel::AddResetHook(&GameFactory::ResetStaticState), true);
}  // namespace

// Clears the stamp on every call but adds the load listener on the first call only, because the
// static local is initialised once. Without it each reset would add another listener.
void GameFactory::ResetStaticState() {
    _lastImpactTime = 0.f;
    // The stamp is read against the scene clock, which starts again at every scene load: left
    // alone, a new life would show no blood until its clock passed the last life's stamp.
    // Registered on first use rather than at static start-up, when the listener list may not exist yet.
    [[maybe_unused]] static const int listener = sf::SceneManager::AddLoadListener([](sf::Scene&, sf::LoadMode mode) {
        // An additive load, such as the one CreateLevel makes, leaves the stamp as it is.
        if (mode == sf::LoadMode::Single) _lastImpactTime = 0.f;
    });
}

sf::GameObject* GameFactory::CreateFromTemplate(const std::string& path, const Vec3& position) {
    return CreateFromTemplate(path, position, kIdentity);
}

sf::GameObject* GameFactory::CreateFromTemplate(const std::string& path, const Vec3& position, const Quat& rotation) {
    return sf::SceneManager::Instantiate(path, position, rotation);
}

sf::GameObject* GameFactory::CreatePickupEffect(const Vec3& p) { return CreateFromTemplate(PICKUP, p); }
sf::GameObject* GameFactory::CreatePickupSpawnEffect(const Vec3& p) { return CreateFromTemplate(SPAWN_PICKUP, p); }

sf::GameObject* GameFactory::CreateWeaponPickup(WeaponTypes weapon, const Vec3& p) {
    // The text EnumToString gives for the value completes the path, so changing that text breaks
    // the link to the template.
    return CreateFromTemplate(WEAPONS_PICKUPS_PATH + sf::EnumToString(weapon), p);
}

sf::GameObject* GameFactory::CreateFoodPickup(FoodTypes weapon, const Vec3& p) {
    return CreateFromTemplate(FOOD_PICKUPS_PATH + sf::EnumToString(weapon), p);
}

sf::GameObject* GameFactory::CreateBulletImpact(const Vec3& p, const Quat& r) { return CreateFromTemplate(BULLET_IMPACT, p, r); }

sf::GameObject* GameFactory::CreateThrottledBlood(const std::string& path, const Vec3& p, const Quat& r) {
    // One stamp for both kinds, compared with the scene clock.
    float now = float(sf::Time::SceneTime());
    // With a stamp of 5.00, a request at 5.05 gets null and one at 5.20 passes. After a reset the
    // stamp is 0, so blood in the first 0.1 s of the scene clock is refused as well.
    if (!(now > _lastImpactTime + _timeBetweenImpacts)) return nullptr;
    // Only accepted requests move the stamp, so a steady stream of hits still shows blood at
    // intervals instead of pushing the next one back for ever.
    _lastImpactTime = now;
    return CreateFromTemplate(path, p, r);
}

sf::GameObject* GameFactory::CreateBloodImpact(const Vec3& p, const Quat& r) { return CreateThrottledBlood(BLOOD_IMPACT, p, r); }
sf::GameObject* GameFactory::CreateZombieBloodImpact(const Vec3& p, const Quat& r) {
    return CreateThrottledBlood(ZOMBIE_BLOOD_IMPACT, p, r);
}

sf::GameObject* GameFactory::CreateRagdoll(const Vec3& p, const Quat& r) { return CreateFromTemplate(RAGDOLL, p, r); }
sf::GameObject* GameFactory::CreateRagdollZombie(const Vec3& p, const Quat& r) { return CreateFromTemplate(RAGDOLL_ZOMBIE, p, r); }
sf::GameObject* GameFactory::CreateSpiderRagdoll(const Vec3& p, const Quat& r) { return CreateFromTemplate(RAGDOLL_SPIDER, p, r); }

sf::GameObject* GameFactory::CreateEnemy(const Vec3& p) { return CreateFromTemplate(ENEMY_STICKMAN_PATH, p); }
sf::GameObject* GameFactory::CreateEnemy(const Vec3& p, int team) {
    return CreateFromTemplate(team == 1 ? "Game/EnemyBlue" : "Game/EnemyRed", p);
}
sf::GameObject* GameFactory::CreateEnemyMelee(const Vec3& p) { return CreateFromTemplate("Game/EnemyMelee", p); }
sf::GameObject* GameFactory::CreateEnemyZombie(const Vec3& p) { return CreateFromTemplate("Game/EnemyZombie", p); }
sf::GameObject* GameFactory::CreateEnemySpider(const Vec3& p) { return CreateFromTemplate(SPIDER, p); }
sf::GameObject* GameFactory::CreateLavaBall(const Vec3& p) { return CreateFromTemplate(LAVA_BALL, p); }
sf::GameObject* GameFactory::CreateLavaBallExplosion(const Vec3& p) { return CreateFromTemplate(EXPLOSION_LAVA_BALL, p); }
sf::GameObject* GameFactory::CreateTextGoodKill(const Vec3& p) { return CreateFromTemplate(TEXT_GOOD_KILL, p); }
sf::GameObject* GameFactory::CreateTextDoubleKill(const Vec3& p) { return CreateFromTemplate(TEXT_DOUBLE_KILL, p); }
sf::GameObject* GameFactory::CreateTextTripleKill(const Vec3& p) { return CreateFromTemplate(TEXT_TRIPLE_KILL, p); }
sf::GameObject* GameFactory::CreateTextMegaKill(const Vec3& p) { return CreateFromTemplate(TEXT_MEGA_KILL, p); }

void GameFactory::CreateLevel() {
    // With LevelIndex 3 this loads "Level3"; the name must match a scene exactly.
    sf::SceneManager::LoadScene("Level" + std::to_string(GameModel::LevelIndex), sf::LoadMode::Additive);
}
