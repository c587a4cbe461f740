#include "HudFixture.h"

#include "platform/gui/CanvasGroup.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/Rect.h"
#include "platform/gui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace {

using sftest::HudTest;

// Screens the HUD must serve: the reference, a desktop window, a 20:9 phone held sideways and a
// 4:3 window (the narrowest it is laid out for).
struct Screen {
    int w, h;
};
const Screen kScreens[] = {{1920, 1080}, {1280, 720}, {2400, 1080}, {1024, 768}};

// The game panel's blocks that must never cover each other.
const char* const kBlocks[] = {
    "UIGame/HealthBar",   "UIGame/FoodBar",     "UIGame/AmmoBar",       "UIGame/MissionPanel", "UIGame/ScoreRed",
    "UIGame/MatchClock",  "UIGame/ScoreBlue",   "UIGame/TimeSurvived",  "UIGame/HungryWarning", "UIGame/LevelText",
    "UIGame/XpBar",       "UIGame/StickmanKills", "UIGame/ZombieKills", "UIGame/Coins",        "UIGame/SpeechBubble",
    "UIGame/Joystick",    "UIGame/FriendlySpeech", "UIGame/ButtonTurn", "UIGame/ButtonShoot",  "UIGame/PauseButton",
};

bool Overlap(const sf::Rect& a, const sf::Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

TEST_F(HudTest, GamePanelFitsEveryScreenWithoutOverlaps) {
    PlaceHud();
    Find("UIGame/HungryWarning")->SetActive(true);
    for (auto& s : kScreens) {
        sf::Input::SetScreenSize(s.w, s.h);
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        std::vector<sf::Rect> rects;
        for (const char* path : kBlocks) {
            sf::Rect r;
            ASSERT_TRUE(sf::RectTransform::ScreenRectOf(*Find(path), r)) << path;
            EXPECT_GE(r.min.x, 0.f) << path;
            EXPECT_GE(r.min.y, 0.f) << path;
            EXPECT_LE(r.Max().x, float(s.w) + 0.01f) << path;
            EXPECT_LE(r.Max().y, float(s.h) + 0.01f) << path;
            rects.push_back(r);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << kBlocks[i] << " covers " << kBlocks[j];
    }
}

TEST_F(HudTest, TouchControlsTakeATouchAtTheirCentreOnEveryScreen) {
    PlaceHud();
    GameModel::CollectWeaponInvoke(WeaponTypes::Pistol1);  // a human player's fire button shows with a weapon
    Frames(70);  // the loading cover has gone
    // Overlays up as they would be mid-match: none of them may steal a touch.
    Find("ZombieTip/Visuals")->SetActive(true);
    Find("BloodScreen")->GetComponent<sf::CanvasGroup>()->SetAlpha(0.4f);
    auto* killText = sf::SceneManager::Instantiate("TextEffects/MegaKill");
    Frames(5);
    ASSERT_NE(killText, nullptr);
    ASSERT_TRUE(Shown("UIGame/ButtonShoot"));
    const char* const controls[] = {"UIGame/ButtonShoot", "UIGame/ButtonTurn", "UIGame/TurnStrip", "UIGame/Joystick",
                                    "UIGame/PauseButton", "UIGame/FriendlySpeech", "UIGame/MissionPanel/Full/Close"};
    for (auto& s : kScreens) {
        sf::Input::SetScreenSize(s.w, s.h);
        for (const char* path : controls) {
            sf::Rect r;
            ASSERT_TRUE(sf::RectTransform::ScreenRectOf(*Find(path), r)) << path;
            EXPECT_EQ(sf::GuiSystem::Raycast(r.Center()), Find(path)) << path << " at " << s.w << " x " << s.h;
        }
    }
}

TEST_F(HudTest, FontSizesStayReadable) {
    PlaceHud();
    // Canvas units: a phone of 1080 rows shows them at this size, a 720-row window at 2/3.
    struct Case {
        const char* path;
        int minSize;
    } cases[] = {{"UIGame/ScoreRed", 40},    {"UIGame/MatchClock", 48},           {"UIGame/TimeSurvived", 32},
                 {"UIGame/LevelText", 40},   {"UIGame/MissionPanel/Full/Line1", 30}, {"UIGame/Coins/Count", 40},
                 {"UIGame/HungryWarning", 40}};
    for (auto& c : cases) EXPECT_GE(Label(c.path)->FontSize(), c.minSize) << c.path;
}

}  // namespace

namespace {

// Panels opened over the pause panel (options, controls) are drawn above everything else the
// HUD may be showing then: the privacy banner, a blood flash and the loading cover.
TEST_F(HudTest, PanelsOverThePauseDrawAboveTheBannerAndTheOverlays) {
    for (const char* hudTemplate : {"UI/SurvivalHUD", "UI/LevelsHUD"}) {
        SCOPED_TRACE(hudTemplate);
        hud = sf::SceneManager::Instantiate(hudTemplate);
        ASSERT_NE(hud, nullptr);
        Frames(1);
        Find("UIGamePause")->SetActive(true);
        for (const char* shown : {"PrivacyPolicy/Banner", "BloodScreen", "Options/Panel", "Options/Controls/Panel"})
            Find(shown)->SetActive(true);
        std::vector<const sf::GameObject*> order;  // back to front
        sf::GuiSystem::ForEachElement([&](const sf::GuiSystem::Element& e) { order.push_back(e.object); });
        auto at = [&](const char* path) {
            return std::find(order.begin(), order.end(), Find(path)) - order.begin();
        };
        for (const char* below : {"UIGamePause", "PrivacyPolicy/Banner", "BloodScreen", "Loading"}) {
            EXPECT_LT(at(below), at("Options/Panel/Window")) << below << " is drawn over the options";
            EXPECT_LT(at(below), at("Options/Controls/Panel/Window")) << below << " is drawn over the controls";
        }
        sf::SceneManager::Destroy(hud);
        Frames(1);
    }
}

}  // namespace
