// The keyboard, mouse and pad controls of the player in the shipped arena, headless: the
// buttons and mouse look for both kinds of player, the keys of the HUD's buttons, the pointer
// capture that play asks for, and the touch controls fading while they are not used.

#include "flow/ArenaFixture.h"

#include "core/GameModel.h"
#include "flow/ArenaConsole.h"
#include "player/StickmanController.h"
#include "player/StickmanZombieController.h"
#include "platform/console/Console.h"
#include "platform/device/UserOptions.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/time/Time.h"
#include "ui/GameUIView.h"
#include "ui/OptionsPanel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test opens the arena through Play, queues input as a device would, steps frames and then
// reads the result from the live player, the HUD or the log. The static GameModel::PlayerTeam
// decides which controller Player returns, so Shooting and Heading work unchanged for both kinds.
// Input is queued first and judged after a frame has run, which is why Key steps one itself.
class PlayerControls : public sftest::ShippedScenesTest {
protected:
    void SetUp() override {
        ShippedScenesTest::SetUp();
        ArenaConsole::Install();
    }
    void TearDown() override {
        ShippedScenesTest::TearDown();
        // The options are static, so a sensitivity or inversion set by one test would otherwise
        // reach the next. The reload follows the base teardown because before it the test's own
        // values could still be read back.
        sf::UserOptions::Load();  // the store is gone: the defaults again
    }
    /// The arena for a team, without NPCs, one frame in.
    void Play(int team) {
        // The team has to be set before the scene opens, so that the arena starts with the
        // matching player: 0 is the zombie, 1 the armed stickman.
        GameModel::PlayerTeam = team;
        Open("Survival");
        sf::Console::Execute("nospawn");
        Frames(1);
    }
    sf::Component* Player() const {
        return GameModel::PlayerTeam == 0 ? GameModel::PlayerZombie.Get() : static_cast<sf::Component*>(StickmanController::Instance.Get());
    }
    // The cast goes by the component's real type, not the team. A null player fails both casts and
    // reads as not shooting.
    bool Shooting() const {
        if (auto* z = dynamic_cast<StickmanControllerZombie*>(Player())) return z->IsShooting();
        auto* p = dynamic_cast<StickmanController*>(Player());
        return p && p->IsShooting();
    }
    /// Degrees about the vertical axis, clockwise seen from above.
    double Heading() const {
        // With x first and z second, facing +Z is 0 and facing +X is 90, so a turn to the right
        // raises the value.
        glm::vec3 f = Player()->transform().Forward();
        return std::atan2(f.x, f.z) * 180.0 / M_PI;
    }
    // The difference is wrapped into -180 to 180, so going from 175 to -175 counts as 10 and not
    // -350. A half turn can come out with either sign, hence the std::abs in the callers.
    static double Turned(double a, double b) { return std::remainder(b - a, 360.0); }
    void Key(const std::string& key, bool down) {
        sf::Input::QueueKey(key, down);
        Frames(1);
    }
    static sf::GameObject* HudPart(const std::string& path) {
        sf::Transform* t = GameUIView::Instance->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // A control without a group records a failure and reads -1, which equals neither the 0 nor the
    // 1 the tests compare with.
    static float Alpha(const std::string& control) {
        auto* group = HudPart("UIGame/" + control)->GetComponent<sf::CanvasGroup>();
        EXPECT_NE(group, nullptr) << control;
        return group ? group->Alpha() : -1.f;
    }
};

TEST_F(PlayerControls, KeysFireAndTurnAboutForBothPlayersOnlyWhileTheGameRuns) {
    for (int team : {1, 0}) {
        SCOPED_TRACE(team == 0 ? "zombie" : "armed");
        Play(team);
        // A stream weapon fires for the whole hold, so when the firing stops it is the key's
        // release that did it and not a single shot running out.
        sf::Console::Execute("give MachineGun");
        Frames(1);
        Key("Return", true);
        EXPECT_TRUE(Shooting()) << "Return is a fire key";
        Key("Return", false);
        EXPECT_FALSE(Shooting());

        const double before = Heading();
        TapKey("R");
        EXPECT_NEAR(std::abs(Turned(before, Heading())), 180, 0.5) << "R turns about";

        TapKey("Escape");
        Key("Return", true);
        EXPECT_FALSE(Shooting()) << "a press while paused fires nothing";
        TapKey("R");
        // This still measures from the heading before the first turn. A second turn would have
        // brought the difference back to 0, so 180 shows that R was ignored.
        EXPECT_NEAR(std::abs(Turned(before, Heading())), 180, 0.5) << "nor turns";
        Key("Return", false);
        Click("Resume");
        Key("Left Ctrl", true);
        EXPECT_TRUE(Shooting());
        // The game is paused with the key still down, so the release falls wholly within the
        // pause. If it were lost there, the player would go on firing after Resume with no key
        // held.
        TapKey("Escape");
        Key("Left Ctrl", false);
        EXPECT_FALSE(Shooting()) << "a release while paused still stops the firing";
        Click("Resume");
    }
}

TEST_F(PlayerControls, TheCapturedMouseTurnsAtTheSensitivityAndDirectionTheOptionsSet) {
    // The expected angle is counts times sensitivity times 0.1, negated when inverted: 100 counts
    // at 2.5 give 25 degrees, and -40 counts at 1 give -4.
    struct Case {
        float sensitivity;
        bool invert;
        float counts;
        double degrees;
    } cases[] = {{1.f, false, 100.f, 10.0}, {2.5f, false, 100.f, 25.0}, {1.f, true, 100.f, -10.0}, {1.f, false, -40.f, -4.0}};
    for (int team : {1, 0}) {
        Play(team);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(team) + ": " + std::to_string(c.counts) + " counts at " + std::to_string(c.sensitivity));
            sf::UserOptions::SetMouseSensitivity(c.sensitivity);
            sf::UserOptions::SetInvertMouse(c.invert);
            const double before = Heading();
            // Up and down motion turns nothing.
            sf::Input::QueueMouseLook({c.counts * 0.5f, 300.f});
            // The counts arrive as two events within one frame and must add up. If the later one
            // replaced the earlier, the first case would turn 5 degrees instead of 10.
            sf::Input::QueueMouseLook({c.counts * 0.5f, -50.f});
            Frames(1);
            EXPECT_NEAR(Turned(before, Heading()), c.degrees, 0.01);
        }
        TapKey("Escape");
        const double paused = Heading();
        // The last case left the sensitivity at 1 without inversion, so these counts would turn 10
        // degrees if the pause let them through.
        sf::Input::QueueMouseLook({100.f, 0.f});
        Frames(1);
        EXPECT_EQ(Heading(), paused) << "the mouse turns nothing while paused";
    }
}

// The pad's right stick turns at the rate the options set.
TEST_F(PlayerControls, TheRightStickTurnsAtTheOptionsRate) {
    Play(1);
    for (float rate : {120.f, 240.f}) {
        sf::UserOptions::SetStickTurnRate(rate);
        const double before = Heading();
        // One event holds the stick over until the next one, so a quarter second at 120 degrees a
        // second turns 30, and at 240 turns 60.
        sf::Input::QueueAxis("Look", 1.f, "pad:1/rightx");
        Seconds(0.25f);
        // The stick is centred before measuring, or it would go on turning into the next rate's
        // run.
        sf::Input::QueueAxis("Look", 0.f, "pad:1/rightx");
        Frames(1);
        // The tolerance is slightly more than one frame's turn: 2.4 degrees against 2 at the rate
        // of 120.
        EXPECT_NEAR(Turned(before, Heading()), rate * 0.25, rate * 0.02) << rate;
    }
}

// Play asks for the pointer every frame; anything that stops play lets it go.
TEST_F(PlayerControls, ThePointerIsAskedForOnlyWhileTheGameIsPlayed) {
    auto options = [] { return sf::GameObject::Find("SurvivalHUD/Options")->GetComponent<OptionsPanel>(); };
    Play(1);
    EXPECT_TRUE(sf::Input::PointerCaptureRequested()) << "playing";
    options()->Open();
    Frames(1);
    EXPECT_FALSE(sf::Input::PointerCaptureRequested()) << "a panel covering the screen, with the game running";
    options()->Close();
    Frames(1);
    EXPECT_TRUE(sf::Input::PointerCaptureRequested());
    TapKey("Escape");
    EXPECT_FALSE(sf::Input::PointerCaptureRequested()) << "paused";
    Click("Resume");
    EXPECT_TRUE(sf::Input::PointerCaptureRequested());
    // Health starts at 1 and the player dies only below 0, so a blow of 2 is certain to kill where
    // 1 would not.
    GameModel::DecreaseHealthByAttack(2.f);
    Frames(1);
    EXPECT_FALSE(sf::Input::PointerCaptureRequested()) << "dead";

    Play(0);
    EXPECT_TRUE(sf::Input::PointerCaptureRequested()) << "the zombie plays too";
    Open("SelectTeam");
    Frames(1);
    EXPECT_FALSE(sf::Input::PointerCaptureRequested()) << "a screen without a player";
}

TEST_F(PlayerControls, KeysPressTheHudsHeyAndMissionButtons) {
    Play(1);
    TapKey("H");
    EXPECT_EQ(LogCount("OnSpeechFriendly"), 1) << "H says HEY";
    auto shown = [](const char* part) { return HudPart(std::string("UIGame/MissionPanel/") + part)->ActiveSelf(); };
    ASSERT_TRUE(shown("Full"));
    // One key serves both the button that folds the panel and the one that opens it. If the button
    // just revealed also took the same press, the panel would be back where it started, so each
    // press has to change both parts exactly once.
    TapKey("Tab");
    EXPECT_FALSE(shown("Full")) << "Tab folds the mission panel";
    EXPECT_TRUE(shown("Open"));
    TapKey("Tab");
    EXPECT_TRUE(shown("Full")) << "and opens it again, once per press";
    EXPECT_FALSE(shown("Open"));
    TapKey("Tab");
    EXPECT_FALSE(shown("Full")) << "each press, whichever of the two buttons comes first in the frame";
    TapKey("Escape");
    TapKey("H");
    // The count runs over the whole test, so staying at 1 means the second H added nothing.
    EXPECT_EQ(LogCount("OnSpeechFriendly"), 1) << "the HUD's keys rest while its panel is hidden";
}

TEST_F(PlayerControls, TheTouchControlsFadeWhileKeysAreUsedAndComeBackAtATouch) {
    Play(1);
    sf::Console::Execute("give MachineGun");  // so the fire button is there
    Frames(1);
    for (const char* control : {"Joystick", "ButtonShoot", "ButtonTurn", "FriendlySpeech"})
        EXPECT_EQ(Alpha(control), 1.f) << control << " shown before anything is used";
    Key("W", true);
    // Key has already run one frame, so the check comes about a tenth of a second into the fade,
    // which must still be under way. The 0.4 s that follow must finish it.
    Frames(5);
    EXPECT_GT(Alpha("ButtonShoot"), 0.f) << "a fade, not a jump";
    EXPECT_LT(Alpha("ButtonShoot"), 1.f);
    Seconds(0.4f);
    for (const char* control : {"Joystick", "ButtonShoot", "ButtonTurn", "FriendlySpeech"})
        EXPECT_EQ(Alpha(control), 0.f) << control << " faded while a key is used";
    Key("W", false);
    // Without a group there is no alpha to fade. The component is looked up directly because Alpha
    // would record its absence as a failure.
    EXPECT_EQ(HudPart("UIGame/PauseButton")->GetComponent<sf::CanvasGroup>(), nullptr) << "the pause button stays";

    // A finger on the faded stick: it shows again and the stick still walks.
    const glm::vec3 at = Player()->transform().Position();
    sf::Rect stick;
    ASSERT_TRUE(sf::RectTransform::ScreenRectOf(*HudPart("UIGame/Joystick"), stick));
    sf::Input::QueueTouch(1, stick.Center(), sf::TouchPhase::Began);
    Frames(1);
    // The same finger id continues the touch that began on the faded stick. At the centre the
    // stick is not deflected, so it takes this drag to make the player walk.
    sf::Input::QueueTouch(1, stick.Center() - glm::vec2(0, 100), sf::TouchPhase::Moved);
    Seconds(0.5f);
    EXPECT_EQ(Alpha("Joystick"), 1.f);
    // Only the distance is measured, so it does not matter which way the drag sends the player.
    EXPECT_GT(glm::length(Player()->transform().Position() - at), 0.5f) << "the first touch works the faded control";
    // The finger is lifted first, since a touch still held could itself keep the controls shown
    // and hide what the option does.
    sf::Input::QueueTouch(1, stick.Center(), sf::TouchPhase::Ended);
    Frames(1);

    sf::UserOptions::SetShowTouchControls(true);
    Key("W", true);
    // This is as long as the earlier fade needed to reach 0, so a full alpha afterwards is down to
    // the option.
    Seconds(0.5f);
    EXPECT_EQ(Alpha("ButtonShoot"), 1.f) << "the option keeps them shown";
    Key("W", false);
}

}  // namespace
