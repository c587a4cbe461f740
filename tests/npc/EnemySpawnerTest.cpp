#include "npc/SpawnerFixture.h"

#include "npc/EnemySpawner.h"
#include "platform/log/Log.h"

#include <cmath>

namespace sftest {
SF_REGISTER_COMPONENT(SpawnProbe);
SF_REGISTER_COMPONENT(StandIn);
}  // namespace sftest

namespace {

constexpr float kPi = 3.14159265f;

class EnemySpawnerTest : public sftest::SpawnerTest {
protected:
    /// A spawner with n points on a circle of that radius around the origin.
    EnemySpawner* MakeSpawner(int n, float radius) {
        auto* go = sf::SceneManager::CreateGameObject("EnemySpawner");
        auto* spawner = go->AddComponent<EnemySpawner>();
        for (int i = 0; i < n; ++i) {
            auto* point = sf::SceneManager::CreateGameObject("SpawnPoint" + std::to_string(i));
            const float a = 2.f * kPi * float(i) / float(n);
            point->transform().SetPosition({radius * std::cos(a), 0.f, radius * std::sin(a)});
            spawner->_positions.emplace_back(point);
        }
        return spawner;
    }
    /// The arena's start: the match controller starts the spawner before its first frame.
    EnemySpawner* StartArena(int points = 15, float radius = 100.f) {
        LoadScene("Survival");
        PlacePlayer({0, 0, 0});
        EnemySpawner* spawner = MakeSpawner(points, radius);
        spawner->StartSpawn();
        return spawner;
    }
    /// The object created by the last SpawnEnemy, or "" when it created nothing.
    static std::string LastSpawned() {
        const std::string mark = "Index " + std::to_string(GameModel::EnemyIndex) + " ";
        for (auto& name : Spawned())
            if (name.find(mark) != std::string::npos) return name.substr(0, name.find("Index "));
        return "";
    }
};

TEST_F(EnemySpawnerTest, TheArenaSpawnRuleFollowsTheNumberOfRegisteredNpcs) {
    struct Case {
        int registered;
        size_t spawnedInThreeSeconds;
    } cases[] = {
        {9, 180},  // one per frame, whatever the timer
        {10, 3},   // one per 1 s timer (kills keep it at 1 s)
        {29, 3},
        {30, 0},
    };
    for (const Case& c : cases) {
        EnemySpawner* spawner = StartArena();
        GameModel::Kills = 5;
        Register(c.registered);
        Frames(30);  // past the scene-start set-up
        ASSERT_FALSE(spawner->_teamPositions.empty());
        const size_t before = Spawned().size();
        Frames(180);
        EXPECT_EQ(Spawned().size() - before, c.spawnedInThreeSeconds) << c.registered << " registered";
        Restart();
    }
}

TEST_F(EnemySpawnerTest, TheArenaStartsOnlyAfterItsSetUpAndThenUsesTheNormalBand) {
    EnemySpawner* spawner = StartArena();
    Frames(2);
    // The start batch came before the per-point tables, so it created nothing.
    EXPECT_TRUE(Spawned().empty());
    EXPECT_EQ(spawner->_minDistCurrent, 80.f);
    EXPECT_EQ(spawner->_maxDistCurrent, 160.f);
    Frames(10);
    EXPECT_FALSE(Spawned().empty());
    EXPECT_EQ(GameModel::TeamCounts, std::vector<int>(10, 0));
    EXPECT_EQ(spawner->_teamPositions[0], 0);
    EXPECT_EQ(spawner->_teamPositions[1], 1);
    EXPECT_EQ(spawner->_teamPositions[6], 1);
    EXPECT_EQ(spawner->_teamPositions[10], 2);
    EXPECT_EQ(spawner->_teamPositions[14], 2);
    // Names carry the running index and the distance.
    EXPECT_NE(Spawned()[0].find("Index 1 lastDist = 100"), std::string::npos) << Spawned()[0];
}

TEST_F(EnemySpawnerTest, TeamPointsSpawnArmedStickmenAfterThreeSecondsUpToFourPerTeam) {
    struct Case {
        float sceneSeconds;
        int team;
        int alive;  // armed stickmen of that team
        const char* expected;
    } cases[] = {
        {1.f, 1, 0, "EnemyTrex"},  // the first 3 s use the kind templates
        {2.9f, 2, 0, "EnemyTrex"},
        {3.1f, 1, 0, "EnemyBlue"},
        {3.1f, 1, 3, "EnemyBlue"},
        {3.1f, 1, 4, "EnemyTrex"},  // the team's limit reached
        {3.1f, 2, 3, "EnemyRed"},
        {3.1f, 2, 4, "EnemyTrex"},
        {3.1f, 0, 0, "EnemyTrex"},
    };
    for (const Case& c : cases) {
        EnemySpawner* spawner = StartArena();
        Register(30);  // keeps the spawn rule quiet
        Frames(int(c.sceneSeconds * 60.f));
        std::fill(spawner->_teamPositions.begin(), spawner->_teamPositions.end(), c.team);
        std::fill(spawner->_pointDinosaurTypes.begin(), spawner->_pointDinosaurTypes.end(), DinosaurTypes::Trex);
        GameModel::TeamCounts[size_t(c.team)] = c.alive;
        spawner->SpawnEnemy();
        EXPECT_EQ(LastSpawned(), c.expected) << c.sceneSeconds << " s, team " << c.team << ", " << c.alive << " alive";
        Restart();
    }
}

TEST_F(EnemySpawnerTest, ThePointSearchAcceptsOnlyDistancesStrictlyInsideTheBand) {
    struct Case {
        bool startBand;
        float distance;  // of the only point; < 0: no player, camera or zombie at all
        bool accepted;
    } cases[] = {
        {false, 80.f, false}, {false, 160.f, false}, {false, 80.5f, true}, {false, 159.5f, true},
        {true, 10.f, false},  {true, 80.f, false},   {true, 50.f, true},
        // With nobody to measure from every point counts as 100 away.
        {false, -1.f, true},  {true, -1.f, false},
    };
    for (const Case& c : cases) {
        LoadScene("Survival");
        if (c.distance >= 0) PlacePlayer({0, 0, 0});
        EnemySpawner* spawner = MakeSpawner(1, c.distance >= 0 ? c.distance : 30.f);
        Register(30);
        Frames(10);  // set-up done
        spawner->_minDistCurrent = c.startBand ? spawner->_minDistStart : spawner->_minDistNormal;
        spawner->_maxDistCurrent = c.startBand ? spawner->_maxDistStart : spawner->_maxDistNormal;
        spawner->SpawnEnemy();
        EXPECT_EQ(!LastSpawned().empty(), c.accepted) << (c.startBand ? "start" : "normal") << " band, " << c.distance;
        if (!c.accepted) {
            EXPECT_EQ(spawner->_spawnTries, EnemySpawner::POINT_TRIES);
            EXPECT_EQ(spawner->_timer, 1.f) << "a failed search shortens the timer";
        }
        Restart();
    }
}

TEST_F(EnemySpawnerTest, AFailedSearchReusesTheLastAcceptedPoint) {
    EnemySpawner* spawner = StartArena(1, 100.f);
    Register(30);
    Frames(10);
    spawner->SpawnEnemy();
    ASSERT_FALSE(LastSpawned().empty());
    // The player walks up to the only point: no point lies in the band any more.
    GameModel::Player->transform().SetPosition({95.f, 0.f, 0.f});
    spawner->SpawnEnemy();
    ASSERT_FALSE(LastSpawned().empty());
    EXPECT_NE(Spawned().back().find("lastDist = 100"), std::string::npos) << Spawned().back();
}

TEST_F(EnemySpawnerTest, APointRemovedFromTheSceneIsPassedOver) {
    EnemySpawner* spawner = StartArena(2, 100.f);
    Register(30);
    Frames(10);
    sf::SceneManager::Destroy(spawner->_positions[0].Get());
    Frames(1);
    for (int i = 0; i < 20; ++i) spawner->SpawnEnemy();
    EXPECT_EQ(Spawned().size(), 20u);
    spawner->_positions.clear();
    spawner->SpawnEnemy();  // no points at all: nothing to draw from, and no fault
    EXPECT_EQ(Spawned().size(), 21u) << "the last accepted point is still used";
}

TEST_F(EnemySpawnerTest, EasyModeSkipsTheStartBatchForBeginners) {
    struct Case {
        bool easy;
        int zombiesKilled;
        size_t startBatch;
    } cases[] = {{true, 13, 0}, {true, 0, 0}, {true, 14, 5}, {false, 0, 5}};
    for (const Case& c : cases) {
        GameModel::SetIsEasyMode(c.easy);
        GameModel::SetZombiesKilled(c.zombiesKilled);
        // Outside the arena the spawner starts itself once set up, with the start band.
        LoadScene("Level1");
        PlacePlayer({0, 0, 0});
        EnemySpawner* spawner = MakeSpawner(15, 50.f);
        Register(30);
        Frames(12);
        EXPECT_EQ(Spawned().size(), c.startBatch) << "easy " << c.easy << ", " << c.zombiesKilled << " zombies killed";
        EXPECT_EQ(spawner->_minDistCurrent, 80.f);
        Restart();
    }
}

TEST_F(EnemySpawnerTest, AKillKindsMissionPutsItsKindOnTheMarkedPoints) {
    GameModel::MissionObjectives = {MissionObjective(DinosaurTypes::Spino, 3)};
    EnemySpawner* spawner = StartArena(25, 100.f);
    Frames(10);
    for (size_t i : {3u, 6u, 10u, 20u}) EXPECT_EQ(spawner->_pointDinosaurTypes[i], DinosaurTypes::Spino) << i;
}

TEST_F(EnemySpawnerTest, AMissingTemplateCreatesNothingAndSaysWhich) {
    EnemySpawner* spawner = StartArena();
    Register(30);
    Frames(10);
    sf::Assets::SetRoot(STICKFRONT_TEST_DATA "/assets");
    sf::Resources::ClearCache();
    sf::LogCapture log;
    spawner->SpawnEnemy();
    EXPECT_TRUE(log.Contains("Game/Enemy"));
    EXPECT_EQ(GameModel::EnemyIndex, 0);
}

}  // namespace
