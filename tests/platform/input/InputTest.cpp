/*
 * Checks how queued events become the input state that a frame sees. Tests queue events, step one
 * frame and read touches, pointer, buttons, axes and the last device used. Changes such as down,
 * up and an ended touch last one frame, while held keys and direct axis values stay until
 * something changes them. Events that would hide each other within a frame, such as a fast tap or
 * a second click, are spread over the following frames. Several sources may hold the same button
 * or axis, and each lets go only of its own part.
 */
#include "TestEngine.h"

#include "platform/input/Input.h"

#include <cmath>
#include <functional>

namespace {

using sf::Input;
using sf::TouchPhase;

class InputState : public sftest::EngineTest {
protected:
    // Runs the input part of a frame and nothing else of the engine. Queued events take effect
    // here, and the one-frame states of the step before end here.
    void Step() { Input::BeginFrame(); }
    // Searches by finger id, because a finger's index in the list is not its id. If the finger is
    // absent the test fails, and Canceled is returned as a phase that no check here expects.
    TouchPhase PhaseOf(int finger) {
        for (auto& t : Input::Touches())
            if (t.fingerId == finger) return t.phase;
        ADD_FAILURE() << "no finger " << finger;
        return TouchPhase::Canceled;
    }
};

TEST_F(InputState, TouchesGoThroughTheirPhasesAndLeaveAfterEnding) {
    Input::QueueTouch(4, {100, 100}, TouchPhase::Began);
    Step();
    EXPECT_EQ(PhaseOf(4), TouchPhase::Began);
    // With no event for the finger, the step alone turns Began into Stationary.
    Step();
    EXPECT_EQ(PhaseOf(4), TouchPhase::Stationary);
    // Positions are absolute and the delta is measured from the last frame: (100, 100) by way of
    // (110, 95) to (130, 90) gives (30, -10).
    Input::QueueTouch(4, {110, 95}, TouchPhase::Moved);
    Input::QueueTouch(4, {130, 90}, TouchPhase::Moved);
    Step();
    EXPECT_EQ(PhaseOf(4), TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -10)) << "moves within a frame add up";
    Input::QueueTouch(4, {130, 90}, TouchPhase::Ended);
    Step();
    EXPECT_EQ(PhaseOf(4), TouchPhase::Ended);
    // Ended is shown for one frame, after which the finger leaves the list.
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputState, AFingerLiftedInTheFrameItTouchedEndsInTheNextFrame) {
    // A touch has one phase per frame, so showing Ended at once would hide that the finger ever
    // touched. The lift is put off by one frame, while finger 2 goes on without delay.
    Input::QueueTouch(1, {10, 10}, TouchPhase::Began);
    Input::QueueTouch(1, {20, 10}, TouchPhase::Ended);
    Input::QueueTouch(2, {50, 50}, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
    Step();
    EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
    // The late Ended carries the place where the finger was lifted, not the place where it
    // touched.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 10));
    EXPECT_EQ(PhaseOf(2), TouchPhase::Stationary);
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputState, TapsFasterThanTheFramesAreBoundedNotQueuedWithoutEnd) {
    sf::LogCapture log;
    // Played in full, each tap takes a frame to touch and another to lift, so 500 taps would need
    // about 1000 frames. Only 100 are stepped below, so the list can be empty only if most taps
    // were dropped.
    for (int i = 0; i < 500; ++i) {
        Input::QueueTouch(1, {10, 10}, TouchPhase::Began);
        Input::QueueTouch(1, {10, 10}, TouchPhase::Ended);
    }
    for (int frame = 0; frame < 100; ++frame) Step();
    // A finger still down here would mean that an Ended had been dropped without the Began it
    // belongs to.
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(log.Contains("taps faster than the frame rate"));
}

TEST_F(InputState, TheFirstFingerDrivesThePointerAndItsRelease) {
    // Finger 7 touches first and becomes the pointer, so its touch reads as mouse button 0.
    // Lifting finger 8 is therefore no pointer release.
    Input::QueueTouch(7, {300, 400}, TouchPhase::Began);
    Input::QueueTouch(8, {1500, 900}, TouchPhase::Began);  // a second finger does not
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::PointerFromTouch());
    EXPECT_EQ(Input::MousePosition(), glm::vec2(300, 400));
    Input::QueueTouch(8, {1400, 900}, TouchPhase::Ended);
    Step();
    EXPECT_FALSE(Input::PointerReleased());
    Input::QueueTouch(7, {320, 400}, TouchPhase::Ended);
    Step();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_EQ(Input::MousePosition(), glm::vec2(320, 400));
    Step();
    EXPECT_FALSE(Input::PointerFromTouch());
    EXPECT_FALSE(Input::GetMouseButton(0));

    // A real mouse click: down and up within one frame reads as both.
    Input::QueuePointerMove({5, 6});
    Input::QueueMouseButton(0, true);
    Input::QueueMouseButton(0, false);
    Step();
    // Held reads true as well, although the button is up again by the end of the frame, so code
    // that asks only for the held state does not miss a quick click.
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0) && Input::GetMouseButton(0));
    EXPECT_FALSE(Input::PointerFromTouch());
}

TEST_F(InputState, NamedButtonsAreHeldWhileAnyOfTheirSourcesHoldsThem) {
    // Fire2 gets two sources, the key and a direct press. Down is reported when the first takes
    // hold and up when the last lets go; the changes in between, a second press or one release of
    // two, report neither.
    Input::QueueKey("Left Alt", true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    Input::QueueButton("Fire2", true);  // a second source: no second down
    Step();
    EXPECT_FALSE(Input::GetButtonDown("Fire2"));
    Input::QueueKey("Left Alt", false);
    Step();
    EXPECT_TRUE(Input::GetButton("Fire2")) << "the direct press still holds it";
    EXPECT_FALSE(Input::GetButtonUp("Fire2"));
    Input::QueueButton("Fire2", false);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire2"));
    EXPECT_FALSE(Input::GetButton("Fire2"));

    // A button bound at run time behaves like the others: a key pressed and released before the
    // step still gives both its down and its up.
    Input::BindButtonKeys("Turn", {"Q"});
    Input::QueueKey("Q", true);
    Input::QueueKey("Q", false);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Turn") && Input::GetButtonUp("Turn"));
}

TEST_F(InputState, AxesCombineKeysAndDirectValuesWithinRange) {
    // The direct 0.5 and the 1 from the key make 1.5, which is held to 1.
    Input::QueueAxis("Horizontal", 0.5f);
    Input::QueueKey("Right", true);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
    Input::QueueKey("Right", false);
    // 3 is cut to 1, the end of the range. NAN needs a check of its own, since comparisons with it
    // are false and a plain range limit would let it through; it reads as 0.
    Input::QueueAxis("Aim", 3.f);
    Input::QueueAxis("Vertical", NAN);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f) << "a direct value stays until changed";
    EXPECT_EQ(Input::GetAxis("Aim"), 1.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(InputState, ScreenSizeDefaultsToTheReferenceAndStaysPositive) {
    EXPECT_EQ(Input::ScreenWidth(), 1920);
    EXPECT_EQ(Input::ScreenHeight(), 1080);
    // Zero and negative sizes both become 1, so a division by the screen size stays defined.
    Input::SetScreenSize(0, -5);
    EXPECT_EQ(Input::ScreenWidth(), 1);
    EXPECT_EQ(Input::ScreenHeight(), 1);
    Input::QueueTouch(1, {NAN, 3}, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0) << "a position that is not a number is dropped";
}

// Two sticks bound to one axis (both sticks turn the player) must not overwrite each other, and
// an unplugged pad lets go of what it held without touching the keyboard or another pad.
TEST_F(InputState, SourcesAddUpOnAnAxisAndAnUnpluggedPadReleasesOnlyItsOwn) {
    // The last argument names the source as a pad and a part of it. Each source's value is kept on
    // its own, so the two sticks add to Horizontal instead of the later one replacing the earlier.
    // Here 0.5 + 0.25 + 1 from the D key is 1.75, held to 1.
    Input::QueueAxis("Horizontal", 0.5f, "pad:1/leftx");
    Input::QueueAxis("Horizontal", 0.25f, "pad:1/rightx");
    Input::QueueAxis("Vertical", 0.5f, "pad:10/lefty");
    Input::QueueButton("Fire2", true, "pad:1/righttrigger");
    Input::QueueButton("Fire2", true, "pad:1/lefttrigger");
    Input::QueueKey("Escape", true, "pad:1/start");
    Input::QueueKey("Escape", true);
    Input::QueueKey("D", true);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f) << "keys and both sticks add up, within -1..1";
    Input::QueueKey("D", false);
    // A stick at rest sends 0 under its own source name. That clears its 0.5 and leaves the 0.25
    // of the other stick.
    Input::QueueAxis("Horizontal", 0.f, "pad:1/leftx");
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.25f) << "a stick at rest leaves the other stick's value";
    Input::QueueButton("Fire2", false, "pad:1/lefttrigger");
    Step();
    EXPECT_TRUE(Input::GetButton("Fire2")) << "one trigger let go, the other still holds the button";

    Input::QueueKey("D", true);
    // Naming the pad releases what its parts hold: the right trigger on Fire2, Escape from start,
    // and the right stick. The match has to end at the slash; a bare prefix test would take
    // "pad:10" for a part of "pad:1" and drop Vertical from 0.5 to 0.
    Input::QueueReleaseSource("pad:1");
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f) << "only the key is left on Horizontal";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.5f) << "pad 10 is another pad, not a part of pad 1";
    EXPECT_TRUE(Input::GetButtonUp("Fire2"));
    EXPECT_FALSE(Input::GetButton("Fire2"));
    EXPECT_TRUE(Input::GetKey("Escape")) << "the keyboard still holds Escape";
    EXPECT_FALSE(Input::GetKeyUp("Escape"));
    // The pad's hold on Escape is gone already, so the keyboard's release is the last one and now
    // counts as the key going up.
    Input::QueueKey("Escape", false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
}

// What the player last used decides whether the touch controls show: a press, a push or a touch
// counts; releases, sticks at rest and direct values (scripts, the bot) do not.
TEST_F(InputState, TheLastDeviceIsTheOneLastPressedPushedOrTouched) {
    using sf::InputDevice;
    EXPECT_EQ(Input::LastDevice(), InputDevice::None);
    // The cases run in order and the device carries over, so an event that must not count is
    // recognised by leaving the previous answer. Letting go of W comes after a push of the stick,
    // for example, and has to leave Gamepad in place, not bring back KeyboardMouse.
    struct Case {
        const char* what;
        std::function<void()> event;
        InputDevice after;
    } cases[] = {
        {"a key", [] { Input::QueueKey("W", true); }, InputDevice::KeyboardMouse},
        {"a touch", [] { Input::QueueTouch(1, {10, 10}, TouchPhase::Began); }, InputDevice::Touch},
        {"the mouse moved while captured", [] { Input::QueueMouseLook({3, 0}); }, InputDevice::KeyboardMouse},
        {"a pad's stick", [] { Input::QueueAxis("Horizontal", 0.6f, "pad:2/leftx"); }, InputDevice::Gamepad},
        {"the key let go", [] { Input::QueueKey("W", false); }, InputDevice::Gamepad},
        {"the stick at rest", [] { Input::QueueAxis("Horizontal", 0.f, "pad:2/leftx"); }, InputDevice::Gamepad},
        {"the bot's direct values", [] { Input::QueueAxis("Vertical", 1.f); Input::QueueButton("Fire2", true); }, InputDevice::Gamepad},
        {"the mouse's pointer", [] { Input::QueuePointerMove({5, 5}); }, InputDevice::KeyboardMouse},
        {"a pad's button standing for a key", [] { Input::QueueKey("Escape", true, "pad:2/start"); }, InputDevice::Gamepad},
    };
    // The source decides, not the kind of event: Escape sent by "pad:2/start" counts for the
    // gamepad, and an axis or button queued without a source counts for no device.
    for (const Case& c : cases) {
        c.event();
        Step();
        EXPECT_EQ(Input::LastDevice(), c.after) << c.what;
    }
}

// The captured mouse's motion is this frame's sum, and the request for the pointer lasts one frame.
TEST_F(InputState, MouseLookAndThePointerRequestLastAFrame) {
    // Both motions fall into one frame and add up: 4 + 6 and -1 + 3 give (10, 2).
    Input::QueueMouseLook({4, -1});
    Input::QueueMouseLook({6, 3});
    Step();
    EXPECT_EQ(Input::MouseLook(), glm::vec2(10, 2));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(0)) << "the captured mouse moves no pointer";
    // Unlike queued events, the request can be read at once, before any step; the next step
    // withdraws it.
    Input::RequestPointerCapture();
    EXPECT_TRUE(Input::PointerCaptureRequested());
    Step();
    EXPECT_EQ(Input::MouseLook(), glm::vec2(0));
    EXPECT_FALSE(Input::PointerCaptureRequested()) << "asked for anew every frame";
}

// Two clicks that reach one frame (a slow frame) stay two clicks, each at its own place.
TEST_F(InputState, ASecondClickWithinAFrameWaitsForTheNext) {
    // The move between the clicks has to wait along with the second click. If it were applied in
    // the first frame, the first click would be seen at (500, 300), on whatever lies there.
    Input::QueuePointerMove({10, 10});
    Input::QueueMouseButton(0, true);
    Input::QueueMouseButton(0, false);
    Input::QueuePointerMove({500, 300});
    Input::QueueMouseButton(0, true);
    Input::QueueMouseButton(0, false);
    Step();
    EXPECT_TRUE(Input::Mouse().down && Input::Mouse().up);
    EXPECT_EQ(Input::Mouse().position, glm::vec2(10, 10)) << "the first click where it was made";
    Step();
    EXPECT_TRUE(Input::Mouse().down && Input::Mouse().up);
    EXPECT_EQ(Input::Mouse().position, glm::vec2(500, 300)) << "the second in the next frame";
    // Two clicks were queued and two delivered; a third step must find none left over and no
    // button still held.
    Step();
    EXPECT_FALSE(Input::Mouse().down || Input::Mouse().up || Input::Mouse().held);
}

}  // namespace

