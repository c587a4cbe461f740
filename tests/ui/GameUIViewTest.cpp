/*
 * Checks the arena HUD by writing GameModel's static state and reading back texts, bar values,
 * colours and visibility. Changes reach the view by two routes: events such as
 * OnKillStickmanInvoke, which take effect at once, and a refresh that needs a frame to run. What
 * the HUD reads as it starts, such as the player's team, has to be set before PlaceHud, and a test
 * that changes teams destroys the HUD and places a new one. The HudText formats are tested alone,
 * without a scene.
 */
#include "HudFixture.h"

#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/Slider.h"
#include "platform/time/Time.h"
#include "ui/HudText.h"
#include "ui/KillsStatsLabel.h"

namespace {

using sftest::HudTest;

// The survival text rounds to one decimal while the clock drops the fraction, so 59.96 gives
// "60.0" but "00:59". For 839 the clock shows 13 minutes (780 s) and 59 s. Minutes may grow past
// two digits, as in "100:00", and a slightly negative time shows neither a minus sign nor a
// negative clock.
TEST(HudText, SecondsAndMatchClockFormats) {
    struct Case {
        float seconds;
        const char* survived;
        const char* clock;
    } cases[] = {
        {0.f, "0.0", "00:00"},      {12.34f, "12.3", "00:12"},   {59.96f, "60.0", "00:59"},
        {60.f, "60.0", "01:00"},    {403.f, "403.0", "06:43"},   {839.f, "839.0", "13:59"},
        {6000.f, "6000.0", "100:00"}, {-0.04f, "0.0", "00:00"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(HudText::Seconds(c.seconds), c.survived) << c.seconds;
        EXPECT_EQ(HudText::MatchClock(c.seconds), c.clock) << c.seconds;
    }
    // NaN fails every ordered comparison, and converting it to an integer is undefined in C++, so
    // the clock needs a case of its own for it.
    EXPECT_EQ(HudText::MatchClock(std::nanf("")), "00:00");
}

TEST_F(HudTest, FrameRefreshWritesScoresClockAndSurvivalTime) {
    PlaceHud();
    GameModel::ScoreRed = 3;
    GameModel::ScoreBlue = 12;
    // 403 s is 6 × 60 + 43, shown as "06:43".
    GameModel::MatchTimer = 403.f;
    GameModel::TimeSurvived = 12.34f;
    Frames(1);
    view->UpdateTimeSurvived();
    EXPECT_EQ(TextOf("UIGame/ScoreRed"), "RED:3");
    EXPECT_EQ(TextOf("UIGame/ScoreBlue"), "BLUE:12");
    EXPECT_EQ(TextOf("UIGame/MatchClock"), "06:43");
    EXPECT_EQ(TextOf("UIGame/TimeSurvived"), "Survived\n12.3");

    // Until the weapon catalogue exists the refresh is skipped whole.
    WeaponsModel::ResetStaticState();
    // The new score never reaches the label: with the catalogue reset, the frame leaves "RED:3"
    // standing.
    GameModel::ScoreRed = 4;
    Frames(1);
    EXPECT_EQ(TextOf("UIGame/ScoreRed"), "RED:3");
}

// The font drops from 80 to 45 at 1000, the first count with four digits. The cases cross the
// limit on one side at a time, so the labels must choose their sizes separately, and the last case
// takes the zombie count from 1000 to 12, so its font must also grow back.
TEST_F(HudTest, KillCountsShrinkTheirFontFromFourDigits) {
    PlaceHud();
    struct Case {
        int stickmen, zombies;
        const char *stickmenText, *zombiesText;
        int stickmenFont, zombiesFont;
    } cases[] = {{0, 0, "x0", "x0", 80, 80}, {999, 1000, "x999", "x1000", 80, 45}, {1000, 12, "x1000", "x12", 45, 80}};
    for (auto& c : cases) {
        GameModel::StickmenKilled = c.stickmen;
        GameModel::SetZombiesKilled(c.zombies);  // the lifetime count in the store
        // No frame follows the two events, so their handlers must write the labels themselves.
        GameModel::OnKillStickmanInvoke();
        GameModel::OnKillZombieInvoke();
        EXPECT_EQ(TextOf("UIGame/StickmanKills/Count"), c.stickmenText);
        EXPECT_EQ(TextOf("UIGame/ZombieKills/Count"), c.zombiesText);
        EXPECT_EQ(Label("UIGame/StickmanKills/Count")->FontSize(), c.stickmenFont) << c.stickmen;
        EXPECT_EQ(Label("UIGame/ZombieKills/Count")->FontSize(), c.zombiesFont) << c.zombies;
    }
}

TEST_F(HudTest, KillsFlashTheLevelAndXpBarUntilTheLastResetIsDue) {
    // Level and coins are set before the HUD is placed, so its start has to show them without any
    // event.
    GameModel::SetLevel(4);
    GameModel::SetCoins(17);
    PlaceHud();
    EXPECT_EQ(TextOf("UIGame/LevelText"), "LVL 4");
    EXPECT_EQ(TextOf("UIGame/Coins/Count"), "17");
    GameModel::SetCoins(18);
    GameModel::OnCollectCoinsInvoke();
    EXPECT_EQ(TextOf("UIGame/Coins/Count"), "18");

    auto* level = Label("UIGame/LevelText");
    auto* fill = Find("UIGame/XpBar/Fill")->GetComponent<sf::Image>();
    Frames(30);  // the start's own flash is over
    // The resting colours are asserted first; without them the later checks for the end of the
    // flash would prove nothing.
    ASSERT_EQ(level->GetColor(), view->_colorLevelText);
    ASSERT_EQ(fill->GetColor(), view->_colorXpSlider);

    GameModel::SetXp(0.5f);
    GameModel::OnKillStickmanInvoke();
    EXPECT_FLOAT_EQ(Find("UIGame/XpBar")->GetComponent<sf::Slider>()->Value(), 0.5f);
    EXPECT_EQ(level->GetColor(), view->_colorLevelTextWhite);
    EXPECT_EQ(fill->GetColor(), view->_colorXpSliderWhite);
    // A flash lasts 0.33 s, about 20 frames, so the second kill at 0.2 s comes while the first
    // flash is still on.
    Frames(12);  // 0.2 s: a second kill overlaps the first flash
    GameModel::OnKillZombieInvoke();
    Frames(12);  // the first reset came and went; the second kill still flashes
    // It is now 0.4 s after the first kill but only 0.2 s after the second. The first kill's reset
    // has already restored the colour: a later kill does not put off a reset that is pending.
    EXPECT_EQ(level->GetColor(), view->_colorLevelText) << "the first kill's reset is due at 0.33 s";
    // By now the second kill's own reset is past as well, and it must leave the same resting
    // colours.
    Frames(10);  // 0.37 s after the second kill
    EXPECT_EQ(level->GetColor(), view->_colorLevelText);
    EXPECT_EQ(fill->GetColor(), view->_colorXpSlider);

    // Kills of spiders and melee stickmen raise neither event: no flash.
    GameModel::OnKillEnemyInvoke();
    // A flash turns the text white within the event call, as the check after the first kill shows,
    // so reading the colour without a frame is enough.
    EXPECT_EQ(level->GetColor(), view->_colorLevelText);
}

TEST_F(HudTest, HealthAndFoodBarsHideTheirFillWhenEmptyAndFoodRaisesTheHungerWarning) {
    PlaceHud();
    struct Case {
        float health, food;
        bool healthFill, foodBar, foodFill, foodEmpty, hungry;
    } cases[] = {
        {0.5f, 0.5f, true, true, true, false, false},
        {0.01f, 0.01f, true, true, true, false, false},
        {0.0099f, 0.0099f, false, true, false, true, true},
        {0.3f, -0.2f, true, true, false, true, true},
        {0.3f, 0.6f, true, true, true, false, false},  // eating takes the warning down
        {0.f, 0.5f, false, false, false, false, false},  // at health 0 the whole food bar goes
    };
    for (auto& c : cases) {
        SetHealth(c.health);
        GameModel::SetFood(c.food);
        GameModel::OnHealthChangedInvoke();
        Frames(1);
        SCOPED_TRACE(testing::Message() << "health " << c.health << ", food " << c.food);
        EXPECT_FLOAT_EQ(Find("UIGame/HealthBar")->GetComponent<sf::Slider>()->Value(), std::max(c.health, 0.f));
        EXPECT_EQ(Shown("UIGame/HealthBar/Fill"), c.healthFill);
        EXPECT_EQ(Shown("UIGame/FoodBar"), c.foodBar);
        // With the whole food bar hidden, the state of its fill and empty mark no longer matters,
        // so the last case ends here.
        if (!c.foodBar) continue;
        EXPECT_EQ(Shown("UIGame/FoodBar/Fill"), c.foodFill);
        EXPECT_EQ(Shown("UIGame/FoodBar/Empty"), c.foodEmpty);
        EXPECT_EQ(Shown("UIGame/HungryWarning"), c.hungry);
    }
}

TEST_F(HudTest, WeaponsDecideTheFireButtonAndTheAmmoBar) {
    for (int team : {1, 2, 0}) {
        GameModel::PlayerTeam = team;
        // The weapon is cleared before the HUD is placed, because the last pick of the previous
        // team would otherwise still be active.
        GameModel::ActiveWeapon = WeaponTypes::None;
        SetHealth(1.f);  // as the match start leaves it
        PlaceHud();
        SCOPED_TRACE(testing::Message() << "team " << team);
        // Team 0 is the zombie side; 1 and 2 are the human teams.
        const bool human = team != 0;
        EXPECT_EQ(Shown("UIGame/ButtonShoot"), !human) << "no weapon: only a zombie has the button";
        EXPECT_FALSE(Shown("UIGame/AmmoBar"));
        EXPECT_EQ(Shown("UIGame/FoodBar"), human);
        EXPECT_EQ(Shown("UIGame/HealthBar"), human);
        EXPECT_EQ(Shown("UIGame/HealthBarZombie"), !human);

        struct Pick {
            WeaponTypes weapon;
            bool ammoBar;
        } picks[] = {{WeaponTypes::Ak47, true}, {WeaponTypes::Pistol1, false}, {WeaponTypes::Shotgun, true}, {WeaponTypes::Pistol2, false}};
        for (auto& p : picks) {
            // The picks alternate between weapons with and without an ammunition bar, so the bar
            // has to appear and disappear in turn. For a zombie it stays hidden even with the
            // Ak47.
            GameModel::CollectWeaponInvoke(p.weapon);
            GameModel::ActiveWeapon = p.weapon;
            Frames(1);
            EXPECT_TRUE(Shown("UIGame/ButtonShoot")) << sf::EnumToString(p.weapon);
            EXPECT_EQ(Shown("UIGame/AmmoBar"), p.ammoBar && human) << sf::EnumToString(p.weapon);
        }
        sf::SceneManager::Destroy(hud);
        Frames(1);
    }
}

TEST_F(HudTest, AmmoBarShowsTheFractionOfTheFullLoad) {
    PlaceHud();
    GameModel::CollectWeaponInvoke(WeaponTypes::Ak47);
    GameModel::ActiveWeapon = WeaponTypes::Ak47;
    // Ammunition is set as a quarter of the weapon's own maximum, so the expected 0.25 holds
    // whatever that maximum is; with 40 it would be 10 / 40.
    GameModel::Ammo = WeaponsModel::WeaponsMaxAmmoDict[WeaponTypes::Ak47] / 4.f;
    Frames(1);
    EXPECT_FLOAT_EQ(Find("UIGame/AmmoBar")->GetComponent<sf::Slider>()->Value(), 0.25f);
}

TEST_F(HudTest, ZombieHealthGoesToTheZombieBarEveryFrame) {
    GameModel::PlayerTeam = 0;
    PlaceHud();
    SetHealth(0.6f);  // decay changes health without an event
    // No health event is raised, so the zombie bar can only get 0.6 from the frame refresh.
    Frames(1);
    EXPECT_FLOAT_EQ(Find("UIGame/HealthBarZombie")->GetComponent<sf::Slider>()->Value(), 0.6f);
    EXPECT_FLOAT_EQ(Find("UIGame/HealthBar")->GetComponent<sf::Slider>()->Value(), 0.f) << "the human bar is left alone";
}

TEST_F(HudTest, MatchClockWearsThePlayersTeamColour) {
    for (int team : {0, 1, 2}) {
        GameModel::PlayerTeam = team;
        PlaceHud();
        // The clock takes the red label's colour for team 2 and the blue one's for teams 0 and 1.
        // Comparing with the labels instead of fixed values keeps the test valid when the HUD is
        // recoloured.
        const auto want = Label(team == 2 ? "UIGame/ScoreRed" : "UIGame/ScoreBlue")->GetColor();
        EXPECT_EQ(Label("UIGame/MatchClock")->GetColor(), want) << "team " << team;
        sf::SceneManager::Destroy(hud);
        Frames(1);
    }
}

// The steps build on each other. The banner starts visible and the first SetGameUI leaves it so;
// SetUIPause hides it, and none of the later panel calls brings it back.
TEST_F(HudTest, PanelsShowOneAtATimeAndPauseHidesThePrivacyBanner) {
    PlaceHud();
    auto banner = sf::SceneManager::Instantiate("UI/KillText");  // any object stands in for the banner
    view->_bannerPrivacy.Reset(banner);
    struct Step {
        const char* op;
        bool game, pause, over, banner;
    } steps[] = {
        {"SetGameUI", true, false, false, true},
        {"SetUIPause", false, true, false, false},
        {"SetGameUI", true, false, false, false},
        {"SetGameOverUI", false, false, true, false},
        {"DisableUI", false, false, false, false},
    };
    for (auto& s : steps) {
        // The methods are looked up by name at run time, so a renamed one would fail here and not
        // in the build.
        ASSERT_TRUE(view->CallMethod(s.op)) << "the match controller calls the panels by name";
        EXPECT_EQ(Shown("UIGame"), s.game) << s.op;
        EXPECT_EQ(Shown("UIGamePause"), s.pause) << s.op;
        EXPECT_EQ(Shown("UIGameOver"), s.over) << s.op;
        EXPECT_EQ(banner->ActiveSelf(), s.banner) << s.op;
    }
    // Without a banner pause still works.
    view->_bannerPrivacy.Reset();
    view->SetUIPause();
    EXPECT_TRUE(Shown("UIGamePause"));
}

TEST_F(HudTest, GameOverPanelFillsItsLabelsWhenShown) {
    PlaceHud();
    // 95.25 has an exact binary form and lies midway between 95.2 and 95.3; the expected text
    // takes the even digit, 95.2.
    GameModel::SetHighScore(95.25f);
    for (bool record : {false, true}) {
        // 41.05f is stored as slightly less than 41.05, which is why the panel reads "41.0";
        // 95.26f rounds up to "95.3".
        GameModel::TimeSurvived = record ? 95.26f : 41.05f;
        // The test sets the record flag itself. Showing the panel does not store the new time, so
        // the top score still reads 95.2 in the record case.
        GameModel::NewHighScore = record;
        view->SetGameOverUI();
        EXPECT_EQ(TextOf("UIGameOver/Seconds"), record ? "95.3 Seconds" : "41.0 Seconds");
        EXPECT_EQ(TextOf("UIGameOver/HighScore"), "Your Top Score: 95.2 seconds");
        EXPECT_EQ(TextOf("UIGameOver/PlayLevels/Label"), "15 Levels");
        EXPECT_EQ(Shown("UIGameOver/NewRecord"), record);
        view->SetGameUI();
    }
}

TEST_F(HudTest, SpeechBubbleFadesInAndOut) {
    PlaceHud();
    auto* bubble = Find("UIGame/SpeechBubble");
    auto* group = bubble->GetComponent<sf::CanvasGroup>();
    EXPECT_FALSE(bubble->GetComponent<sf::Image>()->Enabled());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.f);
    view->SetFriendlySpeech();
    // Half a second is enough for the full fade-in. The 180 frames after it, 3 s, cover both the
    // time the bubble stays and its fade-out.
    Frames(30);
    EXPECT_TRUE(bubble->GetComponent<sf::Image>()->Enabled());
    EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
    Frames(180);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.f);
}

TEST_F(HudTest, PublishesItselfAndItsTouchControls) {
    PlaceHud();
    // Asserted because other code reaches the HUD and its touch controls through this static
    // instance; the fields below must point at the very objects in the scene.
    ASSERT_EQ(GameUIView::Instance.Get(), view);
    EXPECT_EQ(view->ButtonShootGO.Get(), Find("UIGame/ButtonShoot"));
    EXPECT_EQ(view->ButtonTurnGO.Get(), Find("UIGame/ButtonTurn"));
    EXPECT_EQ(view->SliderLR.Get(), Find("UIGame/TurnStrip"));
    EXPECT_EQ(view->Joytstick.Get(), Find("UIGame/Joystick")->GetComponent<sf::Joystick>());
    view->OnButtonVersion();
    EXPECT_EQ(TextOf("UIGamePause/Version/Label"), GameModel::GameVersion());
}

}  // namespace
