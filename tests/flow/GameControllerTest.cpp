/*
 * Plays the shipped Survival scene frame by frame and checks the rules of a life in it: start,
 * hunger, death, pause, mission win and team points. The tests set static GameModel state, open
 * the scene, advance it with Frames or Seconds, then read back model values, visible panels, log
 * lines and recorded scene loads. GameModel is static and outlives a reload, so the tests that
 * loop over cases reset it before they open the scene again. Timed rules are mostly probed just
 * before and just after the moment they are due.
 */
#include "flow/ArenaFixture.h"

#include "core/GameModel.h"
#include "flow/ArenaConsole.h"
#include "platform/console/Console.h"
#include "flow/GameController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

namespace {

// Filled by CountDamage, which as a plain function has no state of its own. The hunger test sets
// both back to zero for each case.
int g_damage = 0, g_attacks = 0;
// The bool adds 0 or 1, so g_attacks counts just the calls that report an attack.
void CountDamage(bool attack) { ++g_damage, g_attacks += attack; }

class Arena : public sftest::ShippedScenesTest {
protected:
    // Looked up on each call rather than kept, because the tests reload the scene and then need
    // the controller of the new one.
    GameController* Controller() const { return sf::FindObjectOfType<GameController>(); }
    // Raises every counter to its target but reports no deed. The win is checked only some time
    // after an event such as OnKillEnemyInvoke, so a test must raise one afterwards.
    // ObjectivesCounters must already be as long as MissionObjectives.
    void CompleteMission() {
        for (size_t i = 0; i < GameModel::MissionObjectives.size(); ++i)
            GameModel::ObjectivesCounters[i] = GameModel::MissionObjectives[i].Count;
    }
};

TEST_F(Arena, StartSequenceSetsUpEveryLifeAndKeepsOneMusicAcrossReloads) {
    sf::Time::SetTimeScale(0.f);  // as a restart from the pause panel leaves it
    Open("Survival");
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(Controller()->Playing());
    EXPECT_EQ(sf::Time::TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(sf::AudioListener::Volume(), 0.5f);
    EXPECT_FLOAT_EQ(GameModel::Health(), 1.f);
    EXPECT_FALSE(GameModel::MissionObjectives.empty());
    EXPECT_EQ(GameModel::AppLaunchCount(), 2);  // it reads 1 before the first start
    EXPECT_EQ(LogCount("LaunchApp"), 2);  // "LaunchApp" and "LaunchAppCount = ", once a run
    EXPECT_EQ(LogCount(") StartGame"), 1);

    // NPCs overlook the player for the first 4 s of a life.
    Seconds(3.9f);
    EXPECT_FALSE(GameModel::NpcsSeePlayer);
    Seconds(0.2f);
    EXPECT_TRUE(GameModel::NpcsSeePlayer);

    // Looks at components of every type and compares the type name as a std::string, so that the
    // text is compared and not the pointers.
    auto musicCount = [] {
        int n = 0;
        for (sf::Component* c : sf::FindObjectsOfType<sf::Component>())
            n += c->gameObject()->Name() == "Music" && std::string(c->TypeName()) == "AudioSource";
        return n;
    };
    EXPECT_EQ(musicCount(), 1);
    sf::SceneManager::ReloadActiveScene();
    Frames(2);
    EXPECT_EQ(musicCount(), 1) << "the kept music must not be doubled by the next start";
    EXPECT_EQ(GameModel::AppLaunchCount(), 3);
    EXPECT_EQ(LogCount("LaunchApp"), 2);
    // The log runs on across the reload, so this counts both starts, while the LaunchApp lines
    // stay at the two from the first.
    EXPECT_EQ(LogCount(") StartGame"), 2);
}

TEST_F(Arena, HungerDrainsAHumanAndDecayWastesAZombie) {
    struct Case {
        int team;
        float seconds;
        float food, health;  // expected after that long
        int damageFrames;    // frames so far that raised OnGetDamage
    } cases[] = {
        {1, 100.f, 1.f - 0.009f * 100.f, 1.f, 0},
        {2, 120.f, 0.f, 1.f - 0.01f * (120.f - 110.f), 10 * 60},
        // The zombie is left alone for 3 s, then wastes 0.01/s silently down to 0.3 ...
        {0, 60.f, 1.f, 1.f - 0.01f * 57.f, 0},
        // ... and below 0.3 every frame hurts.
        {0, 80.f, 1.f, 0.3f - 0.01f * (80.f - 73.f), 7 * 60},
    };
    // Hunger alone: no NPCs come to hurt the player.
    ArenaConsole::Install();
    sf::Console::Execute("nospawn");
    for (const Case& c : cases) {
        SCOPED_TRACE("team " + std::to_string(c.team) + " after " + std::to_string(c.seconds) + " s");
        GameModel::ResetStaticState();
        // Set between the reset and the opening of the scene, so that the life starts in the team
        // of the case.
        GameModel::PlayerTeam = c.team;
        g_damage = g_attacks = 0;
        GameModel::OnGetDamage.Add(&CountDamage);
        Open("Survival");
        // Runs a sixtieth of a second short of the case's time; the tolerances of 0.05 s and 3
        // damage frames below absorb a frame either way.
        Seconds(c.seconds - 1.f / 60.f);
        // Food is bounded only above: past 0.01 it keeps falling.
        if (c.team != 0) {
            // An expected food of 0 stands for "used up": at 120 s the sum gives 1 - 1.08 = -0.08,
            // so only the upper bound is checked.
            if (c.food > 0.f)
                EXPECT_NEAR(GameModel::Food(), c.food, 0.002f);
            else
                EXPECT_LT(GameModel::Food(), 0.01f);
        }
        EXPECT_NEAR(GameModel::Health(), c.health, 0.003f);
        EXPECT_NEAR(GameModel::TimeSurvived, c.seconds, 0.05f);
        EXPECT_NEAR(g_damage, c.damageFrames, 3);
        EXPECT_EQ(g_attacks, 0) << "hunger and decay are no attacks";
        // Pairs with the Add above, so that each case counts through a single registration.
        GameModel::OnGetDamage.Remove(&CountDamage);
    }
}

// The equal pair, 50 and 50, pins the comparison as strict: a tie is no new high score. The stored
// 0 covers a first score.
TEST_F(Arena, GameOverStoresOnlyABeatenHighScoreAndReloadsOnce) {
    struct Case {
        float stored, survived;
        bool beaten;
    } cases[] = {{50.f, 49.f, false}, {50.f, 50.f, false}, {50.f, 50.5f, true}, {0.f, 3.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", survived " + std::to_string(c.survived));
        GameModel::ResetStaticState();
        Open("Survival");
        GameModel::SetHighScore(c.stored);
        // Log and loads are emptied after the scene is open, so the counts below hold only what
        // the death causes.
        log->Clear();
        loads.clear();
        GameModel::TimeSurvived = c.survived;
        GameModel::OnGameOverInvoke();
        GameModel::OnGameOverInvoke();  // a second report in the same life changes nothing
        EXPECT_FALSE(Controller()->Playing());
        EXPECT_FLOAT_EQ(GameModel::HighScore(), c.beaten ? c.survived : c.stored);
        EXPECT_EQ(GameModel::NewHighScore, c.beaten);
        EXPECT_EQ(LogCount("GameOverAction"), 1);

        const float food = GameModel::Food();
        // The steps add up to 0.65, 0.75 and 1.05 s after the death: the advert falls between the
        // first two, the reload between the last two.
        Seconds(0.65f);
        EXPECT_EQ(GameModel::Food(), food) << "hunger stops with the life";
        EXPECT_EQ(LogCount("InterstitialIntegration ShowInterstial"), 0);
        Seconds(0.1f);
        EXPECT_EQ(LogCount("InterstitialIntegration ShowInterstial"), 1);
        EXPECT_TRUE(loads.empty());
        Seconds(0.3f);
        ASSERT_EQ(loads, std::vector<std::string>{"Survival"}) << "one reload, 1 s after the death";
        EXPECT_TRUE(Controller()->Playing());
    }
}

TEST_F(Arena, EscapePausesThenQuits) {
    Open("Survival");
    TapKey("Escape");
    EXPECT_EQ(sf::Time::TimeScale(), 0.f);
    EXPECT_TRUE(Shown("UIGamePause"));
    EXPECT_EQ(LogCount("InterstitialIntegration ShowInterstial"), 1);
    const float food = GameModel::Food();
    // Frames still run while the time scale is 0, so a drain that ignored the scale would show
    // here.
    Seconds(2.f);
    EXPECT_EQ(GameModel::Food(), food) << "nothing drains while paused";
    EXPECT_FALSE(sf::Device::QuitRequested());
    TapKey("Escape");
    EXPECT_TRUE(sf::Device::QuitRequested());
}

TEST_F(Arena, EscapeClosesThePanelsOpenedOverThePauseBeforeItQuits) {
    Open("Survival");
    TapKey("Escape");
    // The condition passed in describes the state to come back to: the clock still stopped and the
    // pause panel showing, so closing the options must not resume the game.
    EscapeBackOutOfTheOptions("SurvivalHUD/UIGamePause/Options", "SurvivalHUD/Options",
                              [] { return sf::Time::TimeScale() == 0.f && Shown("SurvivalHUD/UIGamePause"); });
    Click("SurvivalHUD/PrivacyPolicy/Banner");
    ASSERT_TRUE(Shown("SurvivalHUD/PrivacyPolicy/Policy"));
    TapKey("Escape");
    EXPECT_FALSE(Shown("SurvivalHUD/PrivacyPolicy/Policy")) << "Escape closes the privacy pages";
    EXPECT_FALSE(sf::Device::QuitRequested());
    TapKey("Escape");
    EXPECT_TRUE(sf::Device::QuitRequested()) << "on the bare pause panel Escape quits";
}

TEST_F(Arena, TheHudButtonsPauseResumeAndRestartEvenWhilePaused) {
    Open("Survival");
    Click("PauseButton");
    EXPECT_EQ(sf::Time::TimeScale(), 0.f);
    EXPECT_TRUE(Shown("UIGamePause"));
    EXPECT_FALSE(Shown("UIGame"));
    EXPECT_EQ(LogCount("InterstitialIntegration ShowInterstial"), 1);
    const float food = GameModel::Food();

    Click("Resume");
    EXPECT_EQ(sf::Time::TimeScale(), 1.f);
    EXPECT_TRUE(Shown("UIGame"));
    EXPECT_FALSE(Shown("UIGamePause"));
    // A single running frame is enough for the strict comparison: at 0.009/s it takes 0.00015 of
    // the food.
    Frames(1);
    EXPECT_LT(GameModel::Food(), food);

    // A restart while paused reloads with the time scale still 0; the new start sets it to 1.
    Click("PauseButton");
    GameModel::EnemiesList.push_back(sf::Ref<sf::Component>(Controller()));
    loads.clear();
    Click("Restart");
    EXPECT_TRUE(GameModel::EnemiesList.empty());
    EXPECT_EQ(LogCount(") OnRestart"), 1);
    EXPECT_EQ(loads, std::vector<std::string>{"Survival"});
    EXPECT_EQ(sf::Time::TimeScale(), 0.f);
    Frames(1);
    EXPECT_EQ(sf::Time::TimeScale(), 1.f);
    EXPECT_TRUE(Shown("UIGame"));
    EXPECT_FALSE(Shown("UIGamePause"));
}

TEST_F(Arena, PauseMenuLeadsToTeamSelection) {
    Open("Survival");
    Click("PauseButton");
    Click("SelectTeam");
    EXPECT_EQ(Active(), "SelectTeam");
    EXPECT_EQ(LogCount(") OnLoadMenu"), 1);
}

TEST_F(Arena, ACompletedMissionWinsTheTeamMatchUnlessThePlayerDiesFirst) {
    Open("Survival");
    const int mission = GameModel::MissionNumber();
    CompleteMission();
    // Several deeds at once, each with its own check; the screen still loads once.
    sf::Random::Seed(5);
    // Each call starts a check with its own random delay. The first one due loads the victory
    // screen, and the others must not load it again.
    for (int i = 0; i < 6; ++i) GameModel::OnKillEnemyInvoke();
    loads.clear();
    // The limit of 200 frames lies just past the longest delay, 3 s or 180 frames, so a win that
    // never comes fails instead of looping forever.
    int frames = 0;
    while (Active() != "TeamVictory" && frames < 200) Frames(1), ++frames;
    // The check comes a whole number of seconds, 1 to 3, after the deed.
    ASSERT_EQ(Active(), "TeamVictory");
    EXPECT_TRUE(frames == 60 || frames == 120 || frames == 180) << frames;
    EXPECT_EQ(loads, std::vector<std::string>{"TeamVictory"});
    Frames(1);
    EXPECT_EQ(GameModel::MissionNumber(), mission + 1);
    // With the frame above, the two waits end shortly before and shortly after the victory
    // screen's 3 s.
    Seconds(2.9f);
    EXPECT_EQ(Active(), "TeamVictory");
    Seconds(0.2f);
    ASSERT_EQ(Active(), "Survival");
    EXPECT_EQ(GameModel::ScoreRed, 0);
    EXPECT_EQ(GameModel::ScoreBlue, 0);
    EXPECT_EQ(GameModel::LastMissionNumber, mission + 1) << "the next match plays the next mission";

    // A death inside the check's delay: the arena reloads and no victory follows.
    CompleteMission();
    loads.clear();
    GameModel::OnCollectCoinsInvoke();
    GameModel::OnGameOverInvoke();
    // Longer than the longest check delay of 3 s, so a check that outlived the reload would have
    // shown itself by now.
    Seconds(3.5f);
    EXPECT_EQ(loads, std::vector<std::string>{"Survival"});
    EXPECT_EQ(GameModel::MissionNumber(), mission + 1);
}

TEST_F(Arena, AutomaticTeamPointsWaitTwoSecondsAfterTheLoad) {
    Open("Survival");
    const int red = GameModel::ScoreRed, blue = GameModel::ScoreBlue;
    Seconds(2.f);
    EXPECT_EQ(GameModel::ScoreRed + GameModel::ScoreBlue, red + blue);
    Seconds(100.f);  // waits are 7 to 49 s
    // Even two waits of the longest length, 49 s, fit into the 100 s, which guarantees at least
    // two points whatever is drawn.
    EXPECT_GE(GameModel::ScoreRed + GameModel::ScoreBlue, red + blue + 2);
}

TEST_F(Arena, DevelopmentRunsKeepNpcsBlindAndAskForNoAdverts) {
    sf::Device::SetDevelopmentRun(true);
    Open("Survival");
    // Goes past the 4 s after which NPCs would see the player in an ordinary run.
    Seconds(5.f);
    EXPECT_FALSE(GameModel::NpcsSeePlayer);
    TapKey("Escape");
    EXPECT_EQ(sf::Time::TimeScale(), 0.f);
    // Matches the bare prefix, so any line of the integration fails the test, not just a shown
    // advert.
    EXPECT_EQ(LogCount("InterstitialIntegration"), 0);
}

}  // namespace
