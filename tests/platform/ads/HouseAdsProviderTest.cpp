/*
 * Drives the house adverts through a real engine, frame by frame: initialisation, loading an
 * interstitial, showing its card and closing it. The order matters, because a load asked for
 * before initialisation has answered comes to nothing, and a show without a finished load puts up
 * no card. Each of those answers takes some frames, so the tests step the engine between a request
 * and its check. A shown card is the engine's modal object, and its HouseAdvert component says
 * when it may be closed. The headless flag decides whether a card then waits for a player or
 * closes by itself.
 */
#include "TestEngine.h"

#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdvert.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/content/ContentLoader.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

#include <functional>

namespace {

// Counters are globals because the handlers are free functions with no fixture to write to; a free
// function also lets TearDown hand Remove the same pointer that SetUp gave Add.
int g_inited = 0, g_failed = 0;
void CountInited(sf::Ads::Configuration) { ++g_inited; }
void CountFailed(std::string) { ++g_failed; }

// A piece of the game behind the advert: it counts its frames and its delayed calls.
class GameTicker : public sf::Component {
    SF_COMPONENT(GameTicker)
public:
    int updates = 0, calls = 0;
    // Invoke names its method by a string, so "Call" has to be reflected for the delayed call to
    // find it.
    void Reflect(sf::Reflector& r) override { r.Method("Call", &GameTicker::Call); }
    void Update() override { ++updates; }
    void Call() { ++calls; }
};
SF_REGISTER_COMPONENT(GameTicker);

const char* KEY = "98ce62128";
const char* UNIT = "jfm2gfopuc3ittwz";

class HouseAds : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The shipped provider settings and advert cards.
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        g_inited = g_failed = 0;
        sf::Ads::OnSdkInitializedEvent.Add(&CountInited);
        sf::Ads::OnSdkInitializationFailedEvent.Add(&CountFailed);
    }
    // The handlers and the headless flag outlive a single engine, so they are put back here;
    // otherwise a test that turned headless off would leave the next one with cards that wait for
    // a player.
    void TearDown() override {
        sf::Ads::OnSdkInitializedEvent.Remove(&CountInited);
        sf::Ads::OnSdkInitializationFailedEvent.Remove(&CountFailed);
        sf::Device::SetHeadless(true);
        EngineTest::TearDown();
    }
    // Runs s seconds at 60 frames each, rounded to the nearest frame: 0.2 s is 12 frames and 4.9 s
    // is 294. Without the added half, a product just under a whole number would lose a frame.
    void Seconds(float s) { Frames(int(s * 60.f + 0.5f)); }
    // Initialised, with the interstitial loaded.
    sf::InterstitialAd Loaded() {
        sf::Ads::Initialize(KEY);
        Seconds(0.2f);
        sf::InterstitialAd ad(UNIT);
        ad.LoadAd();
        Seconds(0.2f);
        EXPECT_TRUE(ad.IsAdReady());
        return ad;
    }
    // The card now on screen, or null when none is up. Ask again after stepping frames, since a
    // closed card is gone.
    sf::GameObject* Card() { return sf::Engine::Instance()->Modal(); }
};

TEST_F(HouseAds, InitialisationAnswersAMomentLaterAndOnlyForAWellFormedKey) {
    // The bad keys each depart from KEY in one way, such as upper-case letters, a character too
    // few or too many, or a g at the end.
    struct Case {
        const char* key;
        bool ok;
    } cases[] = {{KEY, true}, {"98CE62128", false}, {"98ce6212", false}, {"98ce621280", false}, {"98ce6212g", false}, {"", false}};
    for (const Case& c : cases) {
        // The old engine goes before the new one is built; assigning straight from make_unique
        // would have both alive at once. The handlers stay subscribed across the change.
        engine.reset();
        engine = std::make_unique<sf::Engine>();
        g_inited = g_failed = 0;
        sf::Ads::Initialize(c.key);
        Frames(1);
        EXPECT_EQ(g_inited + g_failed, 0) << c.key << ": the answer is not immediate";
        Seconds(0.2f);
        EXPECT_EQ(g_inited, c.ok ? 1 : 0) << c.key;
        EXPECT_EQ(g_failed, c.ok ? 0 : 1) << c.key;
        EXPECT_EQ(sf::Ads::IsInitialized(), c.ok) << c.key;
    }
}

TEST_F(HouseAds, AnInterstitialLoadsOnlyAfterInitialisationAndForAWellFormedUnit) {
    sf::InterstitialAd early(UNIT), malformed("NOT-A-UNIT-ID!!!"), good(UNIT);
    early.LoadAd();  // before initialisation: nothing loads, not even later
    sf::Ads::Initialize(KEY);
    Seconds(1.f);
    EXPECT_FALSE(early.IsAdReady());
    malformed.LoadAd();
    good.LoadAd();
    Frames(2);
    EXPECT_FALSE(good.IsAdReady()) << "loading takes a moment";
    Seconds(0.2f);
    EXPECT_TRUE(good.IsAdReady());
    // Checked after the wait that was long enough for the good unit, so a false here means refused
    // and not merely still loading.
    EXPECT_FALSE(malformed.IsAdReady());
}

TEST_F(HouseAds, AShownCardHoldsTheGameUntilThePlayerClosesIt) {
    sf::Device::SetHeadless(false);  // a player is there to close it
    auto* ticker = sf::SceneManager::CreateGameObject("Game")->AddComponent<GameTicker>();
    // Due after 1 s of game time. Loaded() uses up 0.4 s of it, so the 2 s behind the card would
    // bring the call due if the game's clock ran on.
    ticker->Invoke("Call", 1.f);
    sf::InterstitialAd ad = Loaded();
    ad.ShowAd();
    EXPECT_TRUE(sf::Ads::IsShowing());
    EXPECT_FALSE(ad.IsAdReady()) << "a shown advert is used up";
    Frames(1);
    ASSERT_NE(Card(), nullptr);
    auto* card = Card()->GetComponent<sf::HouseAdvert>();
    ASSERT_NE(card, nullptr);
    // Read once the card is up, so that a frame the game ran before the hold began is not counted
    // against it.
    const int updates = ticker->updates;
    const double clock = sf::Time::SceneTime();
    Seconds(2.f);
    EXPECT_EQ(ticker->updates, updates) << "the game behind does not run";
    EXPECT_EQ(ticker->calls, 0) << "nor do its delayed calls fall due";
    EXPECT_NEAR(sf::Time::SceneTime(), clock, 1e-6) << "the scene clock stands still";
    EXPECT_EQ(sf::Time::TimeScale(), 1.f) << "the game's own time scale is left alone";

    // Before its time neither Escape nor the close button closes it.
    sf::Input::QueueKey("Escape", true);
    sf::Input::QueueKey("Escape", false);
    Frames(1);
    std::string error;
    ASSERT_TRUE(sf::GuiSystem::Get()->Press(Card()->Name() + "/Close", error)) << error;
    Frames(1);
    ASSERT_TRUE(sf::GuiSystem::Get()->Release(Card()->Name() + "/Close", error)) << error;
    Frames(1);
    EXPECT_NE(Card(), nullptr);
    EXPECT_FALSE(card->CanClose());

    // The card has been up for 124 frames by now, a little over 2 s; 60 more make 184, just past
    // the 180 at which it can be closed.
    Seconds(1.f);
    EXPECT_TRUE(card->CanClose());
    // This takes the card to about 8 s, well past the 5 s at which a headless one closes itself.
    Seconds(5.f);
    EXPECT_NE(Card(), nullptr) << "with a player at the screen it waits for them";
    ASSERT_TRUE(sf::GuiSystem::Get()->Press(Card()->Name() + "/Close", error)) << error;
    Frames(1);
    ASSERT_TRUE(sf::GuiSystem::Get()->Release(Card()->Name() + "/Close", error)) << error;
    Frames(1);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_FALSE(sf::Ads::IsShowing());
    Seconds(1.1f);
    EXPECT_EQ(ticker->calls, 1) << "the game goes on where it stood";
    EXPECT_GT(ticker->updates, updates);
}

// Whatever the player holds, a card they may close goes at the first press of a dismissing
// input (a pad's Start arrives as Escape, its A and B as Fire2 and Fire3), and a second request
// while it shows neither stacks a card on it nor uses up the next advert.
TEST_F(HouseAds, ACardThatCanCloseGoesAtEscapeReturnOrAPadsStartAOrBAndNoSecondStacksOnIt) {
    sf::Device::SetHeadless(false);
    struct Case {
        const char* what;
        std::function<void(bool)> press;
    } cases[] = {
        {"Escape", [](bool d) { sf::Input::QueueKey("Escape", d); }},
        {"Return", [](bool d) { sf::Input::QueueKey("Return", d); }},
        {"pad Start", [](bool d) { sf::Input::QueueKey("Escape", d, "pad0/start"); }},
        {"pad A", [](bool d) { sf::Input::QueueButton("Fire2", d, "pad0/a"); }},
        {"pad B", [](bool d) { sf::Input::QueueButton("Fire3", d, "pad0/b"); }},
    };
    sf::InterstitialAd ad = Loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ad.LoadAd();
        Seconds(0.2f);
        ASSERT_TRUE(ad.IsAdReady());
        ad.ShowAd();
        Frames(1);
        ASSERT_NE(Card(), nullptr);
        sf::GameObject* shown = Card();
        // Loads the next advert while this card is still up, so the refused ShowAd below has a
        // ready one that it could wrongly spend.
        ad.LoadAd();
        Seconds(0.2f);
        ad.ShowAd();
        Frames(1);
        EXPECT_EQ(Card(), shown) << "a second request while one shows puts up nothing";
        EXPECT_TRUE(ad.IsAdReady()) << "nor uses up the next advert";
        EXPECT_EQ(sf::SceneManager::FindObjectsOfType<sf::HouseAdvert>().size(), 1u);

        // W is held across the moment the card becomes closable, so neither a held key nor its
        // release may count as a dismissal.
        sf::Input::QueueKey("W", true);  // walking is no dismissal
        Seconds(3.f);
        sf::Input::QueueKey("W", false);
        Frames(1);
        ASSERT_TRUE(Card()->GetComponent<sf::HouseAdvert>()->CanClose());
        EXPECT_EQ(Card(), shown);
        c.press(true);
        Frames(1);
        // The release leaves nothing held for the next case; Escape and the pad's Start share a
        // key, and a press left down could spoil the later one.
        c.press(false);
        Frames(1);
        EXPECT_EQ(Card(), nullptr);
        EXPECT_FALSE(sf::Ads::IsShowing());
    }
}

TEST_F(HouseAds, HeadlessACardClosesItselfAWhileAfterItCouldBeClosedAndTheNextOneFollowsInTurn) {
    sf::InterstitialAd ad = Loaded();
    ad.ShowAd();
    Frames(1);
    ASSERT_NE(Card(), nullptr);
    const std::string first = Card()->Name();
    // 1 + 294 = 295 frames, just short of the 300 that make 5 s; the 12 frames after the check
    // bring it to 307, so the card must close between the two.
    Seconds(4.9f);
    EXPECT_NE(Card(), nullptr) << "3 s until it can close, and 2 more";
    Seconds(0.2f);
    EXPECT_EQ(Card(), nullptr);

    ad.ShowAd();
    Frames(1);
    EXPECT_EQ(Card(), nullptr) << "not loaded again: nothing to show";
    ad.LoadAd();
    Seconds(0.2f);
    ad.ShowAd();
    Frames(1);
    ASSERT_NE(Card(), nullptr);
    EXPECT_NE(Card()->Name(), first) << "the cards take turns";
}

}  // namespace
