#include "npc/SpawnerFixture.h"

#include "npc/LevelEnemySpawner.h"
#include "platform/time/Random.h"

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

}  // namespace
