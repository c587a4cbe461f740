#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Every clip, controller and sound the game ships loads; a broken one fails here, not in a match.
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
