/*
 * Follows the player's consent from the start-policy screen to the menu and the arena's pause.
 * Consent shows in three places that the tests compare: the stored settings, the live analytics
 * switches and the advert consent flag. The stored answer outlasts a scene, while the live
 * switches are set again whenever a scene's PrivacyPolicy starts, so the two may differ. Policy()
 * returns the instance of the current scene and has to be asked again after a load.
 */
#include "flow/ArenaFixture.h"

#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "services/PrivacyPolicy.h"
#include "ui/GameUIView.h"

namespace sf {
// GoogleTest finds PrintTo by the namespace of its argument, so it must stay in sf beside
// Switches. With it a failed comparison prints the switches in words instead of raw bytes.
void PrintTo(const Analytics::Switches& s, std::ostream* os) { *os << Analytics::Describe(s); }
}  // namespace sf

namespace {

// The switches as disabling and as enabling analytics leave them.
const sf::Analytics::Switches DISABLED{false, false, false, true, false};
// The values go by position. The third and fourth are the same in both sets, so accepting shows
// only in the other three.
const sf::Analytics::Switches ENABLED{true, true, false, true, true};

class Consent : public sftest::ShippedScenesTest {
protected:
    PrivacyPolicy* Policy() const { return PrivacyPolicy::Instance.Get(); }
    void ExpectSwitches(const sf::Analytics::Switches& want, bool adConsent, const std::string& when) {
        EXPECT_EQ(sf::Analytics::Current(), want) << when;
        EXPECT_EQ(sf::Ads::HasUserConsent(), adConsent) << when;
    }
    // The default of -7 is never stored by these tests, so a missing key cannot pass for a stored
    // 0 or 1.
    int Stored(const char* key) { return Store().GetInt(key, -7); }
    sf::SettingsStore& Store() { return *temp->store; }
};

TEST_F(Consent, AFreshInstallMustTickTheBoxBeforeAcceptingThenGoesOnToTheMenu) {
    Open("Privacy");
    ASSERT_NE(Policy(), nullptr);
    ExpectSwitches(DISABLED, false, "at the start-policy screen");
    const std::string card = "StartPolicyUI/Card";
    auto* accept = Policy()->_acceptStartPolicyButton.Get();
    auto* acceptGroup = Policy()->_acceptStartPolicyButtonCanvasGroup.Get();
    ASSERT_TRUE(accept && acceptGroup);
    struct State {
        bool arrowA, arrowB, usable;
        float alpha;
    };
    auto expect = [&](State s, const char* when) {
        EXPECT_TRUE(Shown(card)) << when;
        EXPECT_EQ(Shown(card + "/ArrowA"), s.arrowA) << when;
        EXPECT_EQ(Shown(card + "/ArrowB"), s.arrowB) << when;
        EXPECT_EQ(accept->IsInteractable(), s.usable) << when;
        EXPECT_FLOAT_EQ(acceptGroup->Alpha(), s.alpha) << when;
    };
    // Ticking the box swaps the two arrows, makes the button usable and raises its alpha from 0.3
    // to 1; unticking must undo all of it.
    const State off{true, false, false, 0.3f}, on{false, true, true, 1.f};
    expect(off, "at first");
    Click(card + "/Accept");
    EXPECT_EQ(Active(), "Privacy") << "the greyed button does nothing";
    EXPECT_EQ(PrivacyPolicy::AgreedStartPolicy(), 0);
    Click(card + "/Consent");
    expect(on, "ticked");
    Click(card + "/Consent");
    expect(off, "unticked again");
    // The third click leaves the box ticked for the accept step below.
    Click(card + "/Consent");

    // Accepting switches analytics and the advert consent on, tracking still limited.
    Policy()->OnClickAcceptStartPolicy();
    // The handler was called directly and no frame has run since, so the switches can be read
    // before the menu loads and its own privacy component changes them.
    EXPECT_EQ(Stored(PrivacyPolicy::AGREED_START_POLICY), 1);
    ExpectSwitches(ENABLED, true, "right after accepting");
    EXPECT_FALSE(Shown(card));
    Frames(1);
    EXPECT_EQ(loads, (std::vector<std::string>{"Privacy", "MainMenu"}));
    // The menu's own privacy component starts with analytics off again and starts the adverts.
    ExpectSwitches(DISABLED, false, "in the menu");
    Frames(2);
    EXPECT_EQ(LogCount("InterstitialIntegration ADS inited "), 1);
}

TEST_F(Consent, WithConsentStoredThePrivacySceneGoesStraightToTheMenu) {
    PrivacyPolicy::SetAgreedStartPolicy(1);
    Open("Privacy");
    // The list holds the scenes in the order they loaded. Open alone brings both, without a click.
    EXPECT_EQ(loads, (std::vector<std::string>{"Privacy", "MainMenu"})) << "within the first frame";
    EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(Consent, TrackingStartsLimitedEveryTimeWhateverThePlayerChoseBefore) {
    PrivacyPolicy::SetAgreedStartPolicy(1);
    // Starts from a player who had turned the opt-out off. Each pass ends with 0 stored again, so
    // the second start must override a choice made through the toggle itself.
    Store().SetInt(PrivacyPolicy::OPT_OUT_TOGGLE, 0);
    const std::string toggle = "PrivacyPolicy/Policy/Card/OptOut";
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Open("Menu");
        ASSERT_NE(Policy(), nullptr);
        EXPECT_TRUE(Policy()->_optOutToggle->IsOn());
        EXPECT_EQ(Stored(PrivacyPolicy::OPT_OUT_TOGGLE), 1);
        EXPECT_TRUE(sf::Analytics::Current().limitUserTracking);
        // The player opens the policy and switches the opt-out off for this scene.
        Click("PrivacyPolicy/Banner");
        EXPECT_TRUE(Policy()->IsUIActive());
        Click(toggle);
        EXPECT_FALSE(Policy()->_optOutToggle->IsOn());
        EXPECT_EQ(Stored(PrivacyPolicy::OPT_OUT_TOGGLE), 0);
        EXPECT_FALSE(sf::Analytics::Current().limitUserTracking);
    }
}

TEST_F(Consent, TheQuitButtonEndsTheAppWithoutStoringAnything) {
    Open("Privacy");
    Click("StartPolicyUI/Card/Quit");
    EXPECT_TRUE(sf::Device::QuitRequested());
    // HasKey is asked rather than the value, because a stored 0 would also be a trace. With
    // neither key present the next start is still that of a fresh install.
    EXPECT_FALSE(Store().HasKey(PrivacyPolicy::AGREED_START_POLICY));
    EXPECT_FALSE(Store().HasKey(PrivacyPolicy::AGREED_POLICY));
}

TEST_F(Consent, TheArenasPauseShowsTheBannerWhichOpensAndClosesThePolicy) {
    Open("Survival");
    ASSERT_NE(Policy(), nullptr);
    ASSERT_NE(GameUIView::Instance.Get(), nullptr);
    const std::string banner = "SurvivalHUD/PrivacyPolicy/Banner";
    // Compares the objects themselves: the HUD and the policy must switch one shared banner, or
    // hiding it through one would leave the other's on screen.
    EXPECT_EQ(GameUIView::Instance->_bannerPrivacy.Get(), Policy()->_UIBanner.Get()) << "the HUD's banner is the policy's";
    EXPECT_FALSE(Shown(banner));
    // The policy is opened before the pause so that the pause has something to hide.
    Policy()->ActivatePolicyGUI();
    Frames(1);
    TapKey("Escape");
    EXPECT_TRUE(Shown(banner)) << "the pause shows the banner";
    EXPECT_FALSE(Policy()->IsUIActive()) << "and hides the policy";
    Click(banner);
    EXPECT_TRUE(Policy()->IsPolicyActive());
    EXPECT_FALSE(Shown(banner));
    Click("SurvivalHUD/PrivacyPolicy/Policy/Card/Close");
    EXPECT_FALSE(Policy()->IsUIActive());
    EXPECT_TRUE(Shown(banner));
}

}  // namespace
