// Level mode's match controller on the shipped "GameLevels" scene and its levels: the unlock
// rule and its panels, the all-cleared rule (5 s + 2 s) and a death before it, Escape in each
// state, the next-level cap, and a level scene started on its own.

#include "flow/ArenaFixture.h"

#include "flow/GameControllerLevels.h"
#include "platform/content/ContentLoader.h"
#include "platform/time/Time.h"

#include <glm/glm.hpp>

#include <string>

namespace {

class LevelModeTest : public sftest::ShippedScenesTest {
protected:
    GameControllerLevels* Controller() const {
        auto* go = sf::GameObject::Find("GameController");
        return go ? go->GetComponent<GameControllerLevels>() : nullptr;
    }
    /// Opens "GameLevels" on a level and lets it load and settle.
    void Play(int level) {
        GameModel::LevelIndex = level;
        Open("GameLevels");
        Frames(10);
        ASSERT_NE(Controller(), nullptr);
        ASSERT_TRUE(Controller()->Playing());
    }
    /// Takes every NPC of the level away, as if all were killed at once.
    void ClearLevel() {
        for (auto& e : GameModel::EnemiesList)
            if (e) sf::SceneManager::Destroy(e->gameObject());
        GameModel::ClearEnemiesStats();
    }
};

struct UnlockCase {
    const char* name;
    int level, unlockedBefore, unlockedAfter;
    const char* panel;  // the panel the win shows
};

class LevelUnlockTest : public LevelModeTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelUnlockTest, AWinStoresTheNextLevelAndShowsItsPanel) {
    const UnlockCase& c = GetParam();
    GameModel::SetLevelUnlocked(c.unlockedBefore);
    Play(c.level);
    GameModel::OnGameWinInvoke();
    Frames(1);
    EXPECT_TRUE(Controller()->Won());
    EXPECT_EQ(GameModel::LevelUnlocked(), c.unlockedAfter);
    EXPECT_EQ(sf::Time::TimeScale(), 0.f) << "a won level freezes";
    EXPECT_TRUE(Shown(c.panel));
    for (const char* other : {"UILevelWin", "UILevelComplete", "UILevelGameOver", "UIGamePause", "UIGame"})
        if (std::string(other) != c.panel) {
            EXPECT_FALSE(Shown(other)) << other;
        }
    EXPECT_EQ(LogCount("SetGameWin  GameModel.LevelIndex=" + std::to_string(c.level) + " , GameModel.LevelIndexMax = 15"), 1);

    // The finish raising the win again changes nothing.
    GameModel::OnGameWinInvoke();
    Frames(1);
    EXPECT_EQ(LogCount("SetGameWin"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelUnlockTest,
                         ::testing::Values(UnlockCase{"NextOneUnlocked", 3, 2, 4, "UILevelWin"},
                                           UnlockCase{"ReplayKeepsWhatWasUnlocked", 1, 4, 4, "UILevelWin"},
                                           UnlockCase{"FourteenUnlocksTheLast", 14, 14, 15, "UILevelWin"},
                                           UnlockCase{"LastLevelCompletesAndStoresNothing", 15, 3, 3, "UILevelComplete"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelModeTest, AClearedLevelIsWonTwoSecondsAfterTheFifthSecond) {
    Play(1);
    ClearLevel();
    Seconds(6.7f);  // 5 s of grace, then the 2 s delay: not yet
    EXPECT_TRUE(Controller()->Playing());
    Seconds(0.5f);
    EXPECT_TRUE(Controller()->Won());
    EXPECT_EQ(GameModel::LevelUnlocked(), 2);
}

// A counted wave is cleared only once it has all been sent: a lull before its last NPC is no
// win. A spawner without end is a stream, not a wave, and holds nothing back.
TEST_F(LevelModeTest, AWaveStillToComeHoldsBackTheClearedWin) {
    struct Case {
        int limit;
        bool wonInTheLull;
    } cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        Play(1);
        ClearLevel();
        nlohmann::json node = {{"name", "Wave"},
                               {"components", {{{"type", "LevelEnemySpawner"}, {"_spawnLimit", c.limit}, {"_timer", 9.f}}}}};
        sf::SceneManager::Place(sf::ContentLoader::BuildNode(node, "level.json"));
        Seconds(8.f);
        EXPECT_EQ(Controller()->Won(), c.wonInTheLull) << "limit " << c.limit;
        if (c.wonInTheLull) continue;
        Seconds(1.5f);  // the last one comes
        ClearLevel();
        Seconds(1.5f);
        EXPECT_TRUE(Controller()->Playing()) << "won before the 2 s delay";
        Seconds(1.f);
        EXPECT_TRUE(Controller()->Won());
    }
}

struct DeathCase {
    const char* name;
    float deathAt;  // seconds after the level loaded
    bool won;
};

class DeathBeforeClearedWinTest : public LevelModeTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathBeforeClearedWinTest, OnlyAWinAlreadyScheduledReplacesTheLoss) {
    const DeathCase& c = GetParam();
    Play(1);
    ClearLevel();
    Seconds(c.deathAt - float(sf::Time::SceneTime()));
    GameModel::OnGameOverInvoke();
    Frames(1);
    EXPECT_TRUE(Controller()->Lost());
    Seconds(1.1f);
    EXPECT_TRUE(Shown("UILevelGameOver")) << "the game-over panel a second after the death";
    Seconds(3.f);
    EXPECT_EQ(Controller()->Won(), c.won);
    EXPECT_EQ(GameModel::LevelUnlocked(), c.won ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeathBeforeClearedWinTest,
                         ::testing::Values(DeathCase{"BeforeTheGraceEnds", 4.f, false},
                                           DeathCase{"AfterTheWinWasScheduled", 6.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelModeTest, EscapePausesWhilePlayingAndLeavesForTheMenuOtherwise) {
    Play(1);
    TapKey("Escape");
    EXPECT_EQ(sf::Time::TimeScale(), 0.f);
    EXPECT_TRUE(Shown("UIGamePause"));
    EXPECT_FALSE(Shown("UIGame"));
    Click("LevelsHUD/UIGamePause/Resume");
    EXPECT_EQ(sf::Time::TimeScale(), 1.f);
    EXPECT_TRUE(Shown("UIGame"));

    // Paused: Escape goes to the menu.
    TapKey("Escape");
    TapKey("Escape");
    EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(LevelModeTest, EscapeClosesThePanelsOpenedOverThePauseBeforeItLeaves) {
    Play(1);
    TapKey("Escape");
    EscapeBackOutOfTheOptions("LevelsHUD/UIGamePause/Options", "LevelsHUD/Options", [this] {
        return sf::Time::TimeScale() == 0.f && Shown("LevelsHUD/UIGamePause") && Active() == "GameLevels";
    });
    TapKey("Escape");
    EXPECT_EQ(Active(), "MainMenu") << "on the bare pause panel Escape goes to the menu";
}

TEST_F(LevelModeTest, EscapeAfterADeathPausesAndAfterAWinGoesToTheMenu) {
    Play(2);
    GameModel::OnGameOverInvoke();
    Frames(1);
    TapKey("Escape");
    EXPECT_EQ(sf::Time::TimeScale(), 0.f);
    EXPECT_TRUE(Shown("UIGamePause"));
    EXPECT_EQ(Active(), "GameLevels");

    Play(2);
    GameModel::OnGameWinInvoke();
    Frames(1);
    TapKey("Escape");
    EXPECT_EQ(Active(), "MainMenu");
}

// Escape after a death pauses; RESUME must not leave the player in a dead game with only the
// HUD: the game-over panel is back (at once if it was up, a second after the death if not).
TEST_F(LevelModeTest, ResumingAPauseAfterADeathComesBackToTheGameOverPanel) {
    struct Case {
        const char* when;
        float pauseAfter;  // seconds after the death
    } cases[] = {{"over the game-over panel", 1.5f}, {"before the panel came up", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Play(2);
        GameModel::OnGameOverInvoke();
        Seconds(c.pauseAfter);
        TapKey("Escape");
        ASSERT_TRUE(Shown("UIGamePause"));
        Seconds(2.f);
        EXPECT_FALSE(Shown("UILevelGameOver")) << "paused, the panel waits";
        Click("LevelsHUD/UIGamePause/Resume");
        EXPECT_EQ(sf::Time::TimeScale(), 1.f);
        EXPECT_FALSE(Shown("UIGamePause"));
        Seconds(1.1f - c.pauseAfter + 0.05f);
        EXPECT_TRUE(Shown("UILevelGameOver"));
        EXPECT_FALSE(Shown("UIGame")) << "no HUD of a dead game";
        Click("LevelsHUD/UILevelGameOver/Restart");
        Frames(2);
        ASSERT_NE(Controller(), nullptr);
        EXPECT_TRUE(Controller()->Playing()) << "its buttons work: the level starts again";
    }
}

TEST_F(LevelModeTest, NextLevelPlaysTheFollowingOneButNotPastFifteen) {
    for (auto [from, to] : {std::pair{2, 3}, std::pair{15, 15}}) {
        GameModel::SetLevelUnlocked(15);
        Play(from);
        GameModel::OnGameWinInvoke();
        Frames(1);
        if (from < 15)
            Click("LevelsHUD/UILevelWin/NextLevel");
        else
            Controller()->OnNextLevel();
        Frames(3);
        EXPECT_EQ(GameModel::LevelIndex, to);
        EXPECT_EQ(Active(), "GameLevels");
        EXPECT_EQ(GameModel::LevelIndexOld, to) << "the reloaded controller plays the new number";
        EXPECT_EQ(sf::Time::TimeScale(), 1.f);
    }
}

TEST_F(LevelModeTest, ARestartZoneStartsTheLevelAgainFromFullHealth) {
    Play(2);
    GameModel::DecreaseHealthByAttack(0.6f);
    auto* player = sf::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // A non-player in the zone does nothing; the player does.
    auto* zone = sf::SceneManager::Instantiate("Level/RestartZone", player->transform().Position() + glm::vec3(0, 0, 30));
    ASSERT_NE(zone, nullptr);
    Frames(5);
    EXPECT_EQ(loads.size(), 2u);
    zone->transform().SetPosition(player->transform().Position());
    Frames(12);
    ASSERT_EQ(loads.size(), 4u) << "GameLevels and its level loaded again";
    EXPECT_EQ(GameModel::Health(), 1.f);
    EXPECT_TRUE(Controller()->Playing());
    EXPECT_EQ(GameModel::LevelIndexOld, 2);
}

TEST_F(LevelModeTest, ALevelSceneStartedOnItsOwnOpensLevelModeOnIt) {
    GameModel::LevelIndex = 10;
    Open("Level3");
    Frames(12);
    EXPECT_EQ(Active(), "GameLevels");
    EXPECT_EQ(GameModel::LevelIndex, 3);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(Controller()->Playing());
    // The level alone, then level mode, then the level added to it; no second round.
    EXPECT_EQ(loads.size(), 3u);
}

TEST_F(LevelModeTest, ATeamChosenInTheArenaStillPlaysLevelsAsTheBlueStickman) {
    // Every level holds an armed stickman among red enemies and blue allies; a zombie team left
    // over from the arena would give it no ammunition and zombie friends, a red one would make
    // friends of the very stickmen the level sets against it.
    for (int team : {0, 2}) {
        SCOPED_TRACE(team);
        GameModel::PlayerTeam = team;
        Play(1);
        EXPECT_EQ(GameModel::PlayerTeam, 1);
        GameModel::CollectWeaponInvoke(WeaponTypes::Ak47);
        EXPECT_GT(GameModel::Ammo, 0.f);
    }
}

}  // namespace
