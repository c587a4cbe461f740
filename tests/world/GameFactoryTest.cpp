/*
 * Exercises the factory against a small content folder written to disk for each test. The fixture
 * creates the templates and scenes, points the asset root at them and loads the arena; the tests
 * then ask the factory for objects and look at the names, places and nulls that come back. Timing
 * is counted in frames of 1/60 s, because blood impacts are limited by the scene clock.
 */
#include "TestEngine.h"

#include "core/GameModel.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "world/GameFactory.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A content folder with a template under every path the factory is asked for here.
class GameFactoryTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameModel::ResetStaticState();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("sf_factory_" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* t : {"Game/BloodImpact", "Game/ZombieBloodImpact", "Game/EnemyBlue", "Game/EnemyRed",
                              "Game/WeaponPickups/PickupM16", "Game/FoodPickups/PickupPizza"}) {
            fs::create_directories((root / "templates" / t).parent_path());
            std::ofstream(root / "templates" / (std::string(t) + ".json")) << "{}";
        }
        fs::create_directories(root / "scenes");
        std::ofstream(root / "scenes/index.json") << R"({"first": "Arena", "scenes": ["Arena", "Level12"]})";
        std::ofstream(root / "scenes/Arena.json") << R"({"objects": [{"name": "Floor"}]})";
        std::ofstream(root / "scenes/Level12.json") << R"({"objects": [{"name": "LevelTwelve"}]})";
        // The files must exist before this point, since loading the arena reads them through the
        // new root.
        sf::Assets::SetRoot(root.string());
        sf::SceneManager::LoadSceneNow("Arena");
    }
    // The engine shuts down first, so the folder is deleted only after the scene that came from it
    // has ended.
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(GameFactoryTest, BloodImpactsOfBothKindsShareOneThrottle) {
    const glm::quat id(1, 0, 0, 0);
    Frames(12);  // 0.2 s into the scene
    EXPECT_NE(GameFactory::CreateBloodImpact({0, 0, 0}, id), nullptr);
    Frames(3);  // 0.05 s
    EXPECT_EQ(GameFactory::CreateBloodImpact({0, 0, 0}, id), nullptr);
    EXPECT_EQ(GameFactory::CreateZombieBloodImpact({0, 0, 0}, id), nullptr);
    Frames(4);  // 0.117 s after the first
    // The two refused calls must not renew the stamp: measured from them, only 4 frames (0.067 s)
    // have passed and this call would fail as well.
    auto* z = GameFactory::CreateZombieBloodImpact({1, 2, 3}, id);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Name(), "ZombieBloodImpact");
}

TEST_F(GameFactoryTest, TheThrottleStartsAgainWithEachSceneClock) {
    const glm::quat id(1, 0, 0, 0);
    Frames(300);  // a life of 5 s, ending in blood
    ASSERT_NE(GameFactory::CreateBloodImpact({0, 0, 0}, id), nullptr);

    // The arena reloads; its clock starts from 0 again, far below the last life's stamp.
    sf::SceneManager::LoadScene("Arena");
    // LoadScene only queues the load; the frame carries it out.
    Frames(1);
    ASSERT_LT(sf::Time::SceneTime(), 1.0);
    Frames(12);
    EXPECT_NE(GameFactory::CreateBloodImpact({0, 0, 0}, id), nullptr) << "blood in the first second of a new life";
    Frames(3);
    EXPECT_EQ(GameFactory::CreateZombieBloodImpact({0, 0, 0}, id), nullptr) << "and still at most one per 0.1 s";

    // An additive load keeps the running scene's clock, and so the throttle.
    GameModel::LevelIndex = 12;
    GameFactory::CreateLevel();
    Frames(1);
    // The last accepted impact is 3 + 1 = 4 frames old, about 0.067 s, so a null here shows that
    // the stamp outlived the additive load.
    EXPECT_EQ(GameFactory::CreateBloodImpact({0, 0, 0}, id), nullptr);
}

// Team 1 gets the blue template, while 2 and 0 both get the red one. The templates are empty
// objects, so the names compared here come from their file names.
TEST_F(GameFactoryTest, TemplatesAreChosenByTeamAndByEnumName) {
    struct Case {
        int team;
        const char* name;
    } cases[] = {{1, "EnemyBlue"}, {2, "EnemyRed"}, {0, "EnemyRed"}};
    for (auto& c : cases) {
        auto* e = GameFactory::CreateEnemy({0, 0, 0}, c.team);
        ASSERT_NE(e, nullptr) << c.team;
        EXPECT_EQ(e->Name(), c.name) << c.team;
    }
    auto* gun = GameFactory::CreateWeaponPickup(WeaponTypes::M16, {4, 0, -2});
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->Name(), "PickupM16");
    EXPECT_EQ(gun->transform().Position(), glm::vec3(4, 0, -2));
    EXPECT_EQ(gun->transform().Rotation(), glm::quat(1, 0, 0, 0));
    ASSERT_NE(GameFactory::CreateFoodPickup(FoodTypes::Pizza, {0, 0, 0}), nullptr);

    // The fixture writes no Uzi template, so the factory has to return null and the log has to
    // name the path it looked for.
    sf::LogCapture log;
    EXPECT_EQ(GameFactory::CreateWeaponPickup(WeaponTypes::Uzi, {0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains("Game/WeaponPickups/PickupUzi"));
}

TEST_F(GameFactoryTest, CreateLevelLoadsTheLevelSceneOnTopOfTheRunningOne) {
    // The index selects the scene named Level12, whose only object has a different name, so
    // finding it proves that the scene's contents were loaded.
    GameModel::LevelIndex = 12;
    GameFactory::CreateLevel();
    Frames(1);
    EXPECT_NE(sf::GameObject::Find("LevelTwelve"), nullptr);
    EXPECT_NE(sf::GameObject::Find("Floor"), nullptr) << "the running scene stays";
    EXPECT_EQ(sf::SceneManager::ActiveSceneName(), "Arena");
}

}  // namespace
