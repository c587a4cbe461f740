#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneManager.h"
#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Every clip, controller and sound the game ships loads; a broken one fails here, not in a match.
// The build bakes the navmeshes of the shipped scenes as the game loads them, so the arena and
// a level (loaded onto "GameLevels") start on a first run without building one: none is cached
// in the fresh data dir.
TEST(ShippedAssets, TheArenaAndALevelStartOnABakedNavmesh) {
    const std::vector<std::string> runs[] = {{"--scene", "Survival", "--frames", "2"}, {"--level", "1", "--frames", "120"}};
    for (const auto& run : runs) {
        std::vector<std::string> args = {"--headless", "--seed", "1"};
        args.insert(args.end(), run.begin(), run.end());
        SCOPED_TRACE(run[1]);
        sftest::RunResult r = sftest::RunStickfront(args, false);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_FALSE(std::filesystem::exists(r.dataDir + "/data/navmesh")) << "a navmesh was built at start";
    }
}

TEST(ShippedAssets, EveryClipControllerAndSoundLoads) {
    namespace fs = std::filesystem;
    sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
    struct Table {
        const char* folder;
        bool (*check)(const std::string&, std::string&);
    } tables[] = {{"anim", &sf::AnimationClip::Check},
                  {"anim/controllers", &sf::AnimatorController::Check},
                  {"sounds", &sf::AudioClip::Check},
                  {"materials", &sf::Material::Check}};
    for (const Table& t : tables) {
        const fs::path root = fs::path(STICKFRONT_SOURCE_ASSETS) / t.folder;
        if (!fs::exists(root)) continue;
        for (auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::string name = fs::relative(e.path(), root).replace_extension().generic_string();
            if (std::string(t.folder) == "anim" && name.rfind("controllers/", 0) == 0) continue;
            std::string why;
            EXPECT_TRUE(t.check(name, why)) << t.folder << "/" << name << ": " << why;
        }
    }
    sf::Assets::SetRoot("");
}

// Every template builds and every listed scene loads, with every name it uses known.
TEST(ShippedAssets, EveryTemplateBuildsAndEverySceneLoads) {
    namespace fs = std::filesystem;
    sf::Log::SetStderr(false);
    sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
    sf::Resources::ClearCache();
    sf::SceneIndex::Clear();
    {
        sf::Engine engine;
        const fs::path root = fs::path(STICKFRONT_SOURCE_ASSETS) / "templates";
        for (auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::string path = fs::relative(e.path(), root).replace_extension().generic_string();
            try {
                sf::ContentLoader::BuildTemplate(path);
            } catch (const std::exception& ex) {
                ADD_FAILURE() << path << ": " << ex.what();
            }
        }
        for (auto& name : sf::SceneIndex::Scenes()) {
            try {
                sf::SceneManager::LoadSceneNow(name);
            } catch (const std::exception& ex) {
                ADD_FAILURE() << name << ": " << ex.what();
            }
            for (int i = 0; i < 3; ++i) engine.Step(1.f / 60.f);
        }
    }
    sf::Resources::ClearCache();
    sf::SceneIndex::Clear();
    sf::Assets::SetRoot("");
}

}  // namespace

#include "platform/physics/Physics.h"

namespace {

// The arena is solid where it looks solid: the ground under the plaza, the perimeter walls and
// the houses stop rays.
TEST(ShippedAssets, TheArenaIsSolidWhereItLooksSolid) {
    sf::Log::SetStderr(false);
    sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
    sf::Resources::ClearCache();
    sf::SceneIndex::Clear();
    {
        sf::Engine engine;
        sf::SceneManager::LoadSceneNow("ArenaView");
        engine.Step(1.f / 60.f);
        sf::RaycastHit hit;
        ASSERT_TRUE(sf::Physics::Raycast({0, 20, -30}, {0, -1, 0}, 100.f, hit));
        EXPECT_NEAR(hit.Point.y, 0.f, 0.05f) << "the ground";
        ASSERT_TRUE(sf::Physics::Raycast({0, 2, 0}, {0, 0, 1}, 400.f, hit));
        EXPECT_LT(hit.Point.z, 206.f) << "something stops a ray before it leaves the arena northwards";
        ASSERT_TRUE(sf::Physics::Raycast({0, 2, 190}, {0, 0, 1}, 400.f, hit));
        EXPECT_NEAR(hit.Point.z, 204.f, 0.1f) << "the north wall's inner face";
    }
    sf::Resources::ClearCache();
    sf::SceneIndex::Clear();
    sf::Assets::SetRoot("");
}

}  // namespace

#include "core/GameModel.h"
#include "world/GameFactory.h"

#include <functional>
#include <vector>

namespace {

// Everything the factory can be asked for at run time is shipped: a path that names no template
// would only show as a missing object in the middle of a match.
TEST(ShippedAssets, EveryTemplateTheFactoryAsksForIsShipped) {
    sf::Log::SetStderr(false);
    sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
    sf::Resources::ClearCache();
    {
        sf::Engine engine;
        GameModel::ResetStaticState();
        const glm::vec3 p(0.f);
        const glm::quat r(1.f, 0.f, 0.f, 0.f);
        std::vector<std::pair<std::string, std::function<sf::GameObject*()>>> asks = {
            {"pickup effect", [&] { return GameFactory::CreatePickupEffect(p); }},
            {"pickup spawn effect", [&] { return GameFactory::CreatePickupSpawnEffect(p); }},
            {"bullet impact", [&] { return GameFactory::CreateBulletImpact(p, r); }},
            {"blood impact", [&] { return GameFactory::CreateBloodImpact(p, r); }},
            {"zombie blood impact", [&] { return GameFactory::CreateZombieBloodImpact(p, r); }},
            {"ragdoll", [&] { return GameFactory::CreateRagdoll(p, r); }},
            {"zombie ragdoll", [&] { return GameFactory::CreateRagdollZombie(p, r); }},
            {"spider ragdoll", [&] { return GameFactory::CreateSpiderRagdoll(p, r); }},
            {"level enemy", [&] { return GameFactory::CreateEnemy(p); }},
            {"blue enemy", [&] { return GameFactory::CreateEnemy(p, 1); }},
            {"red enemy", [&] { return GameFactory::CreateEnemy(p, 2); }},
            {"melee enemy", [&] { return GameFactory::CreateEnemyMelee(p); }},
            {"zombie enemy", [&] { return GameFactory::CreateEnemyZombie(p); }},
            {"spider", [&] { return GameFactory::CreateEnemySpider(p); }},
            {"lava ball", [&] { return GameFactory::CreateLavaBall(p); }},
            {"lava ball burst", [&] { return GameFactory::CreateLavaBallExplosion(p); }},
            {"good kill text", [&] { return GameFactory::CreateTextGoodKill(p); }},
            {"double kill text", [&] { return GameFactory::CreateTextDoubleKill(p); }},
            {"triple kill text", [&] { return GameFactory::CreateTextTripleKill(p); }},
            {"mega kill text", [&] { return GameFactory::CreateTextMegaKill(p); }},
        };
        for (WeaponTypes w : {WeaponTypes::Pistol1, WeaponTypes::Pistol2, WeaponTypes::MachineGun, WeaponTypes::Sniper,
                              WeaponTypes::Shotgun, WeaponTypes::Ak47, WeaponTypes::Uzi, WeaponTypes::M16})
            asks.push_back({"pickup of " + sf::EnumToString(w), [&, w] { return GameFactory::CreateWeaponPickup(w, p); }});
        for (FoodTypes f : {FoodTypes::Burger, FoodTypes::Pizza})
            asks.push_back({"pickup of " + sf::EnumToString(f), [&, f] { return GameFactory::CreateFoodPickup(f, p); }});
        // The arena spawner asks for an NPC of every kind by the kind's name.
        for (int k = 0; k < DinosaurTypesCount; ++k) {
            const std::string path = GameFactory::ENEMY_STICKMAN_PATH + sf::EnumToString(DinosaurTypes(k));
            asks.push_back({path, [&, path] { return GameFactory::CreateFromTemplate(path, p); }});
        }
        for (auto& [what, create] : asks) {
            GameFactory::_lastImpactTime = -1.f;  // blood is throttled; each ask here stands alone
            EXPECT_NE(create(), nullptr) << what;
        }
        engine.Step(1.f / 60.f);
    }
    sf::Resources::ClearCache();
    sf::Assets::SetRoot("");
}

// What a content tool would see of a detached tree: every object's keys and local pose, and
// every component's type, switch and reflected fields as content would write them.
sf::json Dump(sf::GameObject& go) {
    sf::json j = {{"name", go.Name()}, {"tag", go.Tag()}, {"layer", go.Layer()}, {"active", go.ActiveSelf()}};
    const sf::Transform& t = go.transform();
    const glm::quat& r = t.LocalRotation();
    j["pose"] = {t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z, r.x, r.y, r.z, r.w,
                 t.LocalScale().x,    t.LocalScale().y,    t.LocalScale().z};
    for (auto& c : go.Components()) {
        sf::json cj = {{"type", c->TypeName()}, {"enabled", c->Enabled()}};
        for (const sf::FieldRef& f : sf::ListFields(*c)) cj[f.name] = f.codec->Write(f.ptr);
        j["components"].push_back(cj);
    }
    for (auto& ch : go.Children()) j["children"].push_back(Dump(*ch));
    return j;
}

// Every template the game spawns over and over is built from its JSON once and then set up from
// what that build kept: an instance made so is the one its JSON makes, field for field, and a
// later instance is the same again (nothing kept is shared with, or changed by, an instance).
TEST(ShippedAssets, AnInstanceOfAPreparedTemplateIsWhatItsJsonBuilds) {
    sf::Log::SetStderr(false);
    sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
    sf::Resources::ClearCache();
    {
        sf::Engine engine;
        std::vector<std::string> paths = {
            GameFactory::BULLET_IMPACT, GameFactory::BLOOD_IMPACT, GameFactory::ZOMBIE_BLOOD_IMPACT,
            GameFactory::RAGDOLL,       GameFactory::RAGDOLL_ZOMBIE, GameFactory::RAGDOLL_SPIDER,
            GameFactory::PICKUP,        GameFactory::SPAWN_PICKUP,   GameFactory::LAVA_BALL,
            GameFactory::EXPLOSION_LAVA_BALL, GameFactory::TEXT_GOOD_KILL, "Game/EnemyBlue", "Game/EnemyRed",
            "Game/EnemyMelee", "Game/EnemyZombie", GameFactory::SPIDER,
            GameFactory::WEAPONS_PICKUPS_PATH + sf::EnumToString(WeaponTypes::Ak47),
            GameFactory::FOOD_PICKUPS_PATH + sf::EnumToString(FoodTypes::Burger)};
        for (int k = 0; k < DinosaurTypesCount; ++k)
            paths.push_back(GameFactory::ENEMY_STICKMAN_PATH + sf::EnumToString(DinosaurTypes(k)));
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            auto fromJson = sf::ContentLoader::BuildNode(sf::Resources::Load(path), sf::Resources::FileOf(path));
            auto first = sf::ContentLoader::BuildTemplate(path);
            auto second = sf::ContentLoader::BuildTemplate(path);
            ASSERT_TRUE(fromJson && first && second);
            fromJson->SetName(first->Name());  // an unnamed template is named after its path
            const sf::json want = Dump(*fromJson);
            EXPECT_EQ(Dump(*first), want);
            EXPECT_EQ(Dump(*second), want);
        }
    }
    sf::Resources::ClearCache();
    sf::Assets::SetRoot("");
}

}  // namespace
