#include "HudFixture.h"

#include "platform/gui/Button.h"
#include "platform/gui/Slider.h"
#include "platform/content/SceneIndex.h"
#include "platform/time/Time.h"
#include "ui/HudText.h"

namespace {

using sftest::HudTest;

// The arena scene places the HUD and wires its buttons to the scene's match controller.
class SurvivalHudScene : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        sf::SceneIndex::Clear();
        sf::SceneManager::LoadSceneNow("Survival");
        Frames(2);
        view = GameUIView::Instance.Get();
        ASSERT_NE(view, nullptr) << "the arena has a HUD";
        hud = view->gameObject();
    }
    void Click(const std::string& path) { ASSERT_TRUE(Find(path)->GetComponent<sf::Button>()->Click()) << path; }
};

TEST_F(SurvivalHudScene, PauseAndResumeButtonsDriveTheMatch) {
    EXPECT_TRUE(Shown("UIGame")) << "the match start shows the game panel";
    Click("UIGame/PauseButton");
    EXPECT_EQ(sf::Time::TimeScale(), 0.f);
    EXPECT_TRUE(Shown("UIGamePause"));
    EXPECT_FALSE(Shown("UIGame"));
    Click("UIGamePause/Resume");
    EXPECT_EQ(sf::Time::TimeScale(), 1.f);
    EXPECT_TRUE(Shown("UIGame"));

    // The survival clock runs into the label every frame of play.
    Frames(60);
    EXPECT_EQ(TextOf("UIGame/TimeSurvived"), "Survived\n" + HudText::Seconds(GameModel::TimeSurvived));
    EXPECT_GT(GameModel::TimeSurvived, 0.9f);
}

// The match controller starts the model before the HUD first reads it, so a new life begins with
// full bars and the new team match's counts rather than the previous life's leftovers.
TEST_F(SurvivalHudScene, FirstFrameShowsTheFreshMatch) {
    EXPECT_FLOAT_EQ(Find("UIGame/HealthBar")->GetComponent<sf::Slider>()->Value(), 1.f);
    EXPECT_TRUE(Shown("UIGame/HealthBar/Fill"));
    EXPECT_TRUE(Shown("UIGame/FoodBar/Fill"));
    EXPECT_FALSE(Shown("UIGame/HungryWarning"));
    EXPECT_EQ(TextOf("UIGame/StickmanKills/Count"), "x0");
}

TEST_F(SurvivalHudScene, EveryPanelButtonIsWired) {
    for (const char* path : {"UIGame/PauseButton", "UIGame/FriendlySpeech", "UIGamePause/Resume", "UIGamePause/Restart",
                             "UIGamePause/SelectTeam", "UIGamePause/Levels", "UIGameOver/Restart", "UIGameOver/PlayLevels",
                             "UIGamePause/Version", "UIGame/MissionPanel/Full/Close", "UIGame/MissionPanel/Open"}) {
        auto* button = Find(path)->GetComponent<sf::Button>();
        ASSERT_NE(button, nullptr) << path;
        EXPECT_EQ(button->Bindings().size(), 1u) << path;
    }
}

}  // namespace
