/*
 * Starts the interstitial advert component in real scenes and judges it by its log lines and by
 * whether an advert is up. Fighting in the arena sets the static flag AllowShowInterstitial; the
 * next start of the component logs it as ReturnedFromGame and, when it was set, requests an advert
 * 0.23 s later. The profile, drawn once per run from the random generator, lives in static state,
 * so tests call NewRun and then StartComponent to get a fresh draw. Later tests cover closing the
 * advert by key, by pad, by itself when headless and by the bot.
 */
#include "flow/ArenaFixture.h"

#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdvert.h"
#include "platform/content/ContentLoader.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/time/Random.h"
#include "player/StickmanController.h"
#include "services/InterstitialIntegration.h"
#include "services/PrivacyPolicy.h"

namespace {

class Adverts : public sftest::ShippedScenesTest {
protected:
    // The device switches are static and outlast a test, so both are put back here whatever the
    // test changed, before the base fixture takes the scenes down.
    void TearDown() override {
        sf::Device::SetDevelopmentRun(false);
        sf::Device::SetHeadless(true);
        ShippedScenesTest::TearDown();
    }
    /// A scene object with the advert component starts (as in a scene of its own).
    void StartComponent() {
        sf::SceneManager::Place(sf::ContentLoader::BuildNode(sf::json::parse(R"({"name": "Adverts", "components": [{"type": "InterstitialIntegration"}]})"), "adverts"));
        Frames(1);
    }
    /// A new run of the app.
    void NewRun(uint64_t seed) {
        GameModel::ResetStaticState();
        // The seed is set last, so that the profile draw in the following StartComponent is meant
        // to get the first value of the sequence.
        sf::Random::Seed(seed);
    }
};

TEST_F(Adverts, EachRunDrawsOneProfileTheSecondAboutThreeTimesInTen) {
    const auto profiles = InterstitialIntegration::Profiles();
    ASSERT_EQ(profiles.size(), 2u);
    struct Case {
        bool second;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        // A first value of at most 0.3 picks the second profile and anything above picks the
        // first. The seed is searched for by that rule, so both outcomes are forced rather than
        // left to chance.
        const uint64_t seed = sftest::SeedWhereFirstValue([&](float r) { return c.second ? r <= 0.3f : r > 0.3f; });
        NewRun(seed);
        StartComponent();
        const auto& chosen = profiles[c.second ? 1 : 0];
        EXPECT_EQ(InterstitialIntegration::NAME, chosen.label);
        EXPECT_EQ(InterstitialIntegration::SelectedAppKey(), chosen.appKey);
        EXPECT_EQ(InterstitialIntegration::SelectedAdUnitId(), chosen.adUnitId);
        EXPECT_EQ(LogCount("InterstitialIntegration ADS inited " + chosen.label), 1);
        // A later start in the same run keeps the profile, whatever it would draw.
        sf::Random::Seed(sftest::SeedWhereFirstValue([&](float r) { return c.second ? r > 0.3f : r <= 0.3f; }));
        StartComponent();
        EXPECT_EQ(InterstitialIntegration::NAME, chosen.label);
        // The log is not cleared between the cases, so this count without a label adds up: 1 after
        // the first case and 2 after the second. If the later start logged its own line, the
        // counts would be 2 and 4.
        EXPECT_EQ(LogCount("InterstitialIntegration ADS inited "), c.second ? 2 : 1);
    }

    int second = 0;
    const int runs = 2000;
    // The run number is the seed, so the same 2000 draws come up each time the test runs and the
    // result cannot vary between runs.
    for (int run = 1; run <= runs; ++run) {
        NewRun(uint64_t(run));
        StartComponent();
        second += InterstitialIntegration::NAME == profiles[1].label;
    }
    // The tolerance allows 520 to 680 second profiles out of 2000. The standard deviation of such
    // a share is about 0.01, so the limit lies about four deviations from 0.3.
    EXPECT_NEAR(double(second) / runs, 0.3, 0.04);
}

TEST_F(Adverts, APlayerAboveLevelSixtyGetsNoAdvertServiceInThatRun) {
    struct Case {
        int level;
        bool inited;
    } cases[] = {{60, true}, {61, false}, {200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        NewRun(1);
        log->Clear();
        GameModel::SetLevel(c.level);
        // With the flag set in each case, the missing lines at levels 61 and 200 can only come
        // from the level, not from a player who has not fought.
        InterstitialIntegration::AllowShowInterstitial = true;
        StartComponent();
        EXPECT_EQ(LogCount("InterstitialIntegration ADS inited"), c.inited ? 1 : 0);
        EXPECT_EQ(LogCount("InterstitialIntegration ADS ReturnedFromGame = True"), c.inited ? 1 : 0);
        // Half a second, well past the 0.23 s delay before the request.
        Frames(30);
        EXPECT_EQ(LogCount("InterstitialIntegration ShowInterstial"), c.inited ? 1 : 0);
    }
}

TEST_F(Adverts, ADevelopmentRunMakesNoAdvertRequestAtAll) {
    sf::Device::SetDevelopmentRun(true);
    InterstitialIntegration::AllowShowInterstitial = true;
    StartComponent();
    // Both ways to an advert are tried: the component's own start with the flag set, and this
    // direct call.
    InterstitialIntegration::ShowInterstial();
    Frames(30);
    // The bare name matches each line the component logs, so zero rules out the set-up as well as
    // the request.
    EXPECT_EQ(LogCount("InterstitialIntegration"), 0);
}

TEST_F(Adverts, FiringInTheArenaBringsOneAdvertWhenTheMenuNextStartsAndNoneAfter) {
    PrivacyPolicy::SetAgreedStartPolicy(1);
    Open("MainMenu");
    Seconds(1.f);
    EXPECT_EQ(LogCount("InterstitialIntegration ADS ReturnedFromGame = False"), 1);
    EXPECT_EQ(LogCount("InterstitialIntegration ShowInterstial"), 0);

    Open("Survival");
    Seconds(0.5f);  // the start weapon is in hand
    ASSERT_NE(StickmanController::Instance.Get(), nullptr);
    EXPECT_FALSE(InterstitialIntegration::AllowShowInterstitial);
    StickmanController::Instance->ShootShart();
    EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial) << "firing counts as fighting";

    sf::SceneManager::LoadScene("Menu");
    double startedAt = -1, requestedAt = -1;
    // Stepping one frame at a time records the scene time at which each log line first appears;
    // the loop gives up after 60 frames, or 1 s.
    for (int frame = 0; frame < 60 && requestedAt < 0; ++frame) {
        Frames(1);
        if (startedAt < 0 && LogCount("InterstitialIntegration ADS ReturnedFromGame = True")) startedAt = sf::Time::SceneTime();
        if (LogCount("InterstitialIntegration ShowInterstial")) requestedAt = sf::Time::SceneTime();
    }
    ASSERT_EQ(Active(), "MainMenu");
    ASSERT_GE(startedAt, 0.0);
    // Time moves in steps of 1/60 s, so the request falls in the first frame at or past the delay:
    // 13 frames are 0.217 s, 14 frames are 0.233 s.
    EXPECT_GE(requestedAt - startedAt, 0.23 - 1e-6) << "0.23 s after the menu's advert component started";
    EXPECT_LT(requestedAt - startedAt, 0.23 + 1.0 / 60.0);
    Frames(1);
    EXPECT_TRUE(sf::Ads::IsShowing());
    EXPECT_NE(sf::Engine::Instance()->Modal(), nullptr) << "the house advert is up";
    Seconds(6.f);  // headless it closes itself
    EXPECT_FALSE(sf::Ads::IsShowing());

    Open("Menu");
    Seconds(1.f);
    // The first False came from the opening menu, the second from this one: the start that
    // requested the advert also used up the flag.
    EXPECT_EQ(LogCount("InterstitialIntegration ADS ReturnedFromGame = False"), 2);
    EXPECT_EQ(LogCount("InterstitialIntegration ShowInterstial"), 1) << "no fighting, no advert";
}

// The rules give a fighter two adverts close together: one at the arena's pause and one as the
// menu comes back. Each must hold its screen, close by itself alone, and hand back the screen as
// it stood: the pause still paused, the menu answering its keys.
TEST_F(Adverts, AnAdvertAtThePauseAndAnotherBackAtTheMenuEachCloseToTheScreenAsItStood) {
    auto cards = [] { return sf::SceneManager::FindObjectsOfType<sf::HouseAdvert>().size(); };
    PrivacyPolicy::SetAgreedStartPolicy(1);
    Open("MainMenu");
    Seconds(1.f);
    sf::Device::SetHeadless(false);  // a player at the screen closes them
    Open("Survival");
    Seconds(0.5f);
    ASSERT_NE(StickmanController::Instance.Get(), nullptr);
    // This burst is the only shooting in the test, and it has to earn both the advert at the pause
    // and the one at the menu.
    StickmanController::Instance->ShootShart();
    StickmanController::Instance->ShootStop();

    TapKey("Escape");
    Frames(1);
    ASSERT_TRUE(sf::Ads::IsShowing()) << "the pause shows the loaded advert";
    EXPECT_EQ(cards(), 1u);
    EXPECT_EQ(sf::Time::TimeScale(), 0.f);
    // The card refuses to close during its first 3 s. That wait runs although the time scale is 0.
    Seconds(3.1f);
    TapKey("Escape");
    Frames(1);
    EXPECT_FALSE(sf::Ads::IsShowing()) << "Escape closes the advert";
    EXPECT_FALSE(sf::Device::QuitRequested()) << "and only the advert";
    EXPECT_EQ(sf::Time::TimeScale(), 0.f) << "the game is still paused behind";
    EXPECT_TRUE(Shown("SurvivalHUD/UIGamePause"));

    Click("SurvivalHUD/UIGamePause/Levels");
    Seconds(0.5f);
    ASSERT_EQ(Active(), "MainMenu");
    ASSERT_TRUE(sf::Ads::IsShowing()) << "back at the menu after a fight: the second advert";
    EXPECT_EQ(cards(), 1u) << "one card, not one on another";
    TapKey("Escape");  // before it can close: neither the card nor the menu under it takes it
    EXPECT_TRUE(sf::Ads::IsShowing());
    EXPECT_FALSE(sf::Device::QuitRequested());
    Seconds(3.f);
    sf::Input::QueueButton("Fire2", true, "pad0/a");
    Frames(1);
    sf::Input::QueueButton("Fire2", false, "pad0/a");
    Frames(1);
    EXPECT_FALSE(sf::Ads::IsShowing()) << "a pad's A closes it";
    EXPECT_EQ(cards(), 0u);
    EXPECT_TRUE(Shown("MenuUI/Levels")) << "on the level list the arena asked for";
    // The first Escape goes from the level list to the main page and the second quits, which shows
    // that the closed card no longer holds the keys.
    TapKey("Escape");
    EXPECT_TRUE(Shown("MenuUI/Main"));
    EXPECT_FALSE(sf::Device::QuitRequested());
    TapKey("Escape");
    EXPECT_TRUE(sf::Device::QuitRequested());
}

TEST_F(Adverts, BeingHurtCountsAsFighting) {
    Open("Survival");
    Seconds(0.2f);
    EXPECT_FALSE(InterstitialIntegration::AllowShowInterstitial);
    // No frame runs before the check, so the damage call itself must set the flag.
    GameModel::DecreaseHealthByAttack(0.1f);
    EXPECT_TRUE(InterstitialIntegration::AllowShowInterstitial);
}

}  // namespace

#include "flow/Bot.h"

namespace {

TEST_F(Adverts, TheBotClosesAnAdvertAsSoonAsItsCloseButtonWorks) {
    PrivacyPolicy::SetAgreedStartPolicy(1);
    Open("MainMenu");
    Seconds(1.f);  // the service is up and the interstitial loaded
    ASSERT_NE(Bot::Get(), nullptr);
    Bot::Get()->SetActive(true);
    InterstitialIntegration::ShowInterstial();
    Frames(1);
    ASSERT_TRUE(sf::Ads::IsShowing());
    Seconds(2.9f);
    EXPECT_TRUE(sf::Ads::IsShowing()) << "its close button is not usable yet";
    // 3.2 s in all: the bot has to close the card between 2.9 s and here.
    Seconds(0.3f);
    EXPECT_FALSE(sf::Ads::IsShowing()) << "closed by the bot, long before it would close itself";
    Bot::Get()->SetActive(false);
}

}  // namespace
