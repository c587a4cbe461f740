#include "HudFixture.h"

#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Image.h"
#include "platform/time/Time.h"
#include "ui/BloodScreen.h"
#include "ui/GameTextsEffects.h"
#include "ui/UILoading.h"
#include "ui/ZombieTip.h"
#include "world/DestroyAfterTime.h"

#include <vector>

namespace {

using sftest::HudTest;

class KillTextsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        PlaceHud();
        texts = Find("KillTexts")->GetComponent<GameTextsEffects>();
    }
    /// Runs frames, noting every new text effect by name as it appears.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            Frames(1);
            Note();
        }
    }
    void Kill() {
        GameModel::OnKillEnemyInvoke();
        Note();
    }
    void Note() {
        auto* e = texts->ActiveEffect();
        if (e && e->InstanceId() != lastId) {
            lastId = e->InstanceId();
            shown.push_back(e->Name());
        }
    }
    GameTextsEffects* texts = nullptr;
    uint64_t lastId = 0;
    std::vector<std::string> shown;
};

using Names = std::vector<std::string>;

TEST_F(KillTextsTest, QuickKillsPlayTheStreakOutOneTextAfterTheOther) {
    struct Case {
        int kills;
        Names texts;
    } cases[] = {
        {1, {"GoodKill"}},
        {2, {"GoodKill", "GoodKill", "DoubleKill"}},
        {3, {"GoodKill", "GoodKill", "DoubleKill", "TripleKill"}},
        {6, {"GoodKill", "GoodKill", "DoubleKill", "TripleKill", "TripleKill", "MegaKill"}},
        {8, {"GoodKill", "GoodKill", "DoubleKill", "TripleKill", "TripleKill", "MegaKill"}},
    };
    for (auto& c : cases) {
        shown.clear();
        for (int i = 0; i < c.kills; ++i) {
            Kill();
            Run(0.1f);
        }
        Run(12.f);
        EXPECT_EQ(shown, c.texts) << c.kills << " kills";
        EXPECT_EQ(texts->KillStreak(), 0);
        EXPECT_EQ(texts->ActiveText(), 0);
        EXPECT_EQ(texts->ActiveEffect(), nullptr) << "the texts remove themselves";
    }
}

TEST_F(KillTextsTest, OnlyKillsWithinThreeSecondsExtendAStreak) {
    // The text is still up 4 s later only if it lives that long; keep the first one alive.
    Kill();
    auto* first = texts->ActiveEffect();
    ASSERT_NE(first, nullptr);
    first->GetComponent<DestroyAfterTime>()->TimerMax = 10.f;
    Run(4.f);
    Kill();  // 4 s after the previous kill, while its text shows: adds nothing
    EXPECT_EQ(texts->KillStreak(), 0);
    Run(1.f);
    Kill();  // 1 s after the previous one: counts, although that one added nothing
    EXPECT_EQ(texts->KillStreak(), 1);
    sf::SceneManager::Destroy(first);
    Run(3.f);
    EXPECT_EQ(shown, (Names{"GoodKill", "GoodKill", "DoubleKill"}));

    // Idle again: a kill long after the last shows good kill at once.
    Run(20.f);
    shown.clear();
    Kill();
    EXPECT_EQ(shown, Names{"GoodKill"});
}

TEST_F(KillTextsTest, PausedStreakTimerStandsStill) {
    Kill();
    auto* first = texts->ActiveEffect();
    first->GetComponent<DestroyAfterTime>()->TimerMax = 100.f;
    sf::Time::SetTimeScale(0.f);
    Run(5.f);
    sf::Time::SetTimeScale(1.f);
    Kill();
    EXPECT_EQ(texts->KillStreak(), 1) << "five paused seconds are no time for the streak";
}

TEST_F(HudTest, BloodOverlayFlashesOnDamageAndFadesInGameTime) {
    PlaceHud();
    auto* blood = Find("BloodScreen")->GetComponent<sf::CanvasGroup>();
    EXPECT_FLOAT_EQ(blood->Alpha(), 0.f);

    SetHealth(1.f);
    GameModel::DecreaseHealthByAttack(0.1f);
    EXPECT_FLOAT_EQ(blood->Alpha(), BloodScreen::FLASH_ALPHA);
    Frames(12);  // 0.2 s
    EXPECT_NEAR(blood->Alpha(), 0.2f, 1e-4f);
    sf::Time::SetTimeScale(0.f);
    Frames(60);
    EXPECT_NEAR(blood->Alpha(), 0.2f, 1e-4f) << "no fading while paused";
    sf::Time::SetTimeScale(1.f);

    // Starvation damages every frame: the overlay holds, then fades 0.4 s after the last hit.
    for (int i = 0; i < 120; ++i) {
        GameModel::DecreaseHealthByStarvation(0.0001f);
        Frames(1);
        ASSERT_NEAR(blood->Alpha(), BloodScreen::FLASH_ALPHA - 1.f / 60.f, 1e-4f) << "frame " << i;
    }
    Frames(21);  // 0.37 s after the last hit
    EXPECT_GT(blood->Alpha(), 0.f);
    Frames(3);
    EXPECT_FLOAT_EQ(blood->Alpha(), 0.f);
    EXPECT_FALSE(Find("BloodScreen")->GetComponent<sf::Image>()->RaycastTarget()) << "the overlay never takes a touch";
}

TEST_F(HudTest, ZombieTipStartsHiddenAndShowsOnRequestForItsOwnTime) {
    PlaceHud();
    ASSERT_NE(ZombieTip::Instance.Get(), nullptr);
    EXPECT_FALSE(Shown("ZombieTip/Visuals"));
    ZombieTip::Instance->ShowTip();
    Frames(1);
    EXPECT_TRUE(Shown("ZombieTip/Visuals"));
    Frames(170);
    EXPECT_TRUE(Shown("ZombieTip/Visuals"));
    Frames(20);
    EXPECT_FALSE(Shown("ZombieTip/Visuals")) << "its content hides it after 3 s";
}

// A pause or a level win just after a kill stops the game clock; the text must not stay frozen
// over the panel that comes up, on top of its buttons.
TEST_F(KillTextsTest, ATextPausedAtOnceGoesAfterASecondAndNeverCoversTheHudsPanels) {
    Kill();
    sf::GameObject* text = texts->ActiveEffect();
    ASSERT_NE(text, nullptr);
    auto* own = text->GetComponent<sf::Canvas>();
    auto* panels = hud->GetComponent<sf::Canvas>();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(panels, nullptr);
    EXPECT_LT(own->SortingOrder(), panels->SortingOrder()) << "the pause, win and game-over panels draw above it";
    sf::Time::SetTimeScale(0.f);
    Run(0.9f);
    EXPECT_EQ(texts->ActiveEffect(), text);
    Run(0.2f);
    EXPECT_EQ(texts->ActiveEffect(), nullptr) << "gone after a second, paused or not";
    sf::Time::SetTimeScale(1.f);
}

TEST_F(HudTest, LoadingCoverFadesOverOneSecondThenGoesEvenWhenPausedAtOnce) {
    for (float scale : {1.f, 0.f}) {
        SCOPED_TRACE(scale == 0.f ? "paused in its first frame" : "playing");
        PlaceHud();
        auto* image = Find("Loading")->GetComponent<sf::Image>();
        EXPECT_NEAR(image->GetColor().a, 1.f - 1.f / 60.f, 1e-4f);
        // A pause in the first second must not leave the pause panel under a white wash.
        sf::Time::SetTimeScale(scale);
        Frames(54);
        EXPECT_NEAR(image->GetColor().a, 1.f - 55.f / 60.f, 1e-4f);
        EXPECT_NE(hud->transform().Find("Loading"), nullptr);
        Frames(10);
        EXPECT_EQ(hud->transform().Find("Loading"), nullptr);
        sf::Time::SetTimeScale(1.f);
        sf::SceneManager::Destroy(hud);
        Frames(1);
    }
}

}  // namespace
