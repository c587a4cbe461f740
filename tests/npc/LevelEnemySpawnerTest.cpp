#include "npc/SpawnerFixture.h"

#include "npc/LevelEnemySpawner.h"
#include "platform/content/ContentLoader.h"
#include "platform/time/Random.h"

#include <set>

namespace {

class LevelEnemySpawnerTest : public sftest::SpawnerTest {};

// The first seed whose first whole number from 10 to 19 is `wanted`.
uint64_t SeedWhereFirstRangeIs(int wanted) {
    for (uint64_t seed = 1; seed < 10000; ++seed) {
        sf::Random::Seed(seed);
        if (sf::Random::Range(10, 19) == wanted) return seed;
    }
    ADD_FAILURE() << "no seed draws " << wanted;
    return 1;
}

TEST_F(LevelEnemySpawnerTest, SpawnsInItsFirstFrameAtItsOwnPosition) {
    LoadScene("Level1");
    auto* go = sf::SceneManager::CreateGameObject("LevelEnemySpawner");
    go->transform().SetPosition({3, 0, -4});
    go->AddComponent<LevelEnemySpawner>();
    Frames(1);
    auto spawned = sf::SceneManager::FindObjectsOfType<sftest::SpawnProbe>();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->gameObject()->Name(), "Enemy");
    EXPECT_EQ(spawned[0]->transform().Position(), glm::vec3(3, 0, -4));
}

TEST_F(LevelEnemySpawnerTest, KillsShortenTheWaitButNeverBelowTen) {
    struct Case {
        int draw;  // the whole number from 10 to 19
        int kills;
        float timer;
    } cases[] = {{19, 0, 19.f}, {15, 5, 10.f}, {19, 9, 10.f}, {18, 9, 11.f}, {10, 100, 11.f}};
    for (const Case& c : cases) {
        LoadScene("Level1");
        GameModel::Kills = c.kills;
        auto* spawner = sf::SceneManager::CreateGameObject("LevelEnemySpawner")->AddComponent<LevelEnemySpawner>();
        sf::Random::Seed(SeedWhereFirstRangeIs(c.draw));
        Frames(1);
        EXPECT_EQ(spawner->_timer, c.timer) << "draw " << c.draw << ", " << c.kills << " kills";
        Restart();
    }
}

// A level names what its spawner sends: one template always, several drawn at random; a path
// that names no template is refused when the level loads, not at the first spawn.
TEST_F(LevelEnemySpawnerTest, SpawnsTheTemplatesTheLevelNames) {
    struct Case {
        const char* templates;
        std::set<std::string> names;
    } cases[] = {{R"(["Game/EnemyBlue"])", {"EnemyBlue"}}, {R"(["Game/EnemyComp", "Game/EnemyOvi"])", {"EnemyComp", "EnemyOvi"}}};
    for (const Case& c : cases) {
        LoadScene("Level1");
        GameModel::Kills = 100;  // every wait 11 s
        nlohmann::json node = {{"name", "Crypt"},
                               {"components", {{{"type", "LevelEnemySpawner"}, {"_templates", nlohmann::json::parse(c.templates)}}}}};
        sf::SceneManager::Place(sf::ContentLoader::BuildNode(node, "level.json"));
        sf::Random::Seed(3);
        Frames(60 * 11 * 12 + 1);  // the first spawn and twelve more
        std::vector<std::string> spawned = Spawned();
        ASSERT_EQ(spawned.size(), 13u) << c.templates;
        EXPECT_EQ(std::set<std::string>(spawned.begin(), spawned.end()), c.names) << c.templates;
        Restart();
    }
    nlohmann::json bad = {{"name", "Crypt"}, {"components", {{{"type", "LevelEnemySpawner"}, {"_templates", {"Game/NoSuchThing"}}}}}};
    try {
        sf::ContentLoader::BuildNode(bad, "level.json");
        ADD_FAILURE() << "a missing template loaded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Game/NoSuchThing"), std::string::npos) << e.what();
    }
}

// A wave that ends: a spawner with a count sends that many and falls silent; without one it
// never stops. A wait set in the level holds back its first spawn.
TEST_F(LevelEnemySpawnerTest, ACountedWaveEndsAndAWaitHoldsItBack) {
    struct Case {
        int limit;
        float wait;
        size_t spawned;  // in a minute and a half at 11 s between spawns
    } cases[] = {{0, 0.f, 9u}, {3, 0.f, 3u}, {1, 0.f, 1u}, {20, 0.f, 9u}, {3, 60.f, 3u}, {0, 60.f, 3u}};
    for (const Case& c : cases) {
        LoadScene("Level1");
        GameModel::Kills = 100;  // every wait 11 s
        nlohmann::json node = {{"name", "Gate"},
                               {"components", {{{"type", "LevelEnemySpawner"}, {"_spawnLimit", c.limit}, {"_timer", c.wait}}}}};
        sf::SceneManager::Place(sf::ContentLoader::BuildNode(node, "level.json"));
        Frames(60 * 90);
        EXPECT_EQ(Spawned().size(), c.spawned) << "limit " << c.limit << ", wait " << c.wait;
        Restart();
    }
}

TEST_F(LevelEnemySpawnerTest, ANegativeCountIsRefusedWhenTheLevelLoads) {
    nlohmann::json bad = {{"name", "Gate"}, {"components", {{{"type", "LevelEnemySpawner"}, {"_spawnLimit", -2}}}}};
    try {
        sf::ContentLoader::BuildNode(bad, "level.json");
        ADD_FAILURE() << "a negative count loaded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("_spawnLimit"), std::string::npos) << e.what();
    }
}

}  // namespace
