/*
 * Checks the JSON scripts that feed timed input into a run. A script is checked as a whole when it
 * loads and is then handed to the engine, which applies its entries as the run reaches their
 * times; the tests step frames up to a time and read the input state or the calls made on UI
 * elements. They cover plain pointer, touch, button and axis entries, presses aimed at an element
 * by name, malformed entries, and device entries in a run that has no window.
 */
#include "../gui/GuiFixture.h"

#include "platform/console/Console.h"
#include "platform/gui/PointerHandlers.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"

#include <memory>

namespace {

using sf::Input;
using sf::json;

class InputScriptEntries : public sftest::GuiTest {
protected:
    // The name passed to LoadJson serves the error messages; the entries come from the argument.
    // LoadJson throws on a malformed entry, so such a script never reaches the engine, which owns
    // the script from SetScript on.
    void Run(const char* entries) {
        auto script = std::make_unique<sf::InputScript>();
        script->LoadJson(json::parse(entries), "script.json");
        engine->SetScript(std::move(script));
    }
    /// Runs to just past t seconds of run time.
    void RunTo(double t) {
        while (sf::Time::UnscaledTime() < t - 1e-6) Frames(1);
    }
};

TEST_F(InputScriptEntries, PointerTouchButtonAndAxisEntriesBecomeInput) {
    // The list is not in time order: entries at 0.1 follow entries at 0.3 and still apply at their
    // own time. A button entry without "down" is a press.
    Run(R"([
      {"t": 0.1, "pointer": "down", "at": [640, 360]},
      {"t": 0.2, "pointer": "move", "at": [700, 380]},
      {"t": 0.3, "pointer": "up", "mouseButton": 0},
      {"t": 0.1, "touch": "began", "finger": 2, "at": [1500, 900]},
      {"t": 0.2, "touch": "moved", "finger": 2, "at": [1520, 900]},
      {"t": 0.3, "touch": "ended", "finger": 2, "at": [1520, 900]},
      {"t": 0.1, "button": "Fire3"},
      {"t": 0.3, "button": "Fire3", "down": false},
      {"t": 0.1, "axis": "Vertical", "value": 0.6}
    ])");
    RunTo(0.1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Finger 2 touches at (1500, 900) in the same frame, yet the pointer stays where the pointer
    // entry put it.
    EXPECT_EQ(Input::MousePosition(), glm::vec2(640, 360));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, sf::TouchPhase::Began);
    EXPECT_TRUE(Input::GetButtonDown("Fire3"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
    RunTo(0.2);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(700, 380));
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(1520, 900));
    EXPECT_TRUE(Input::GetButton("Fire3"));
    RunTo(0.3);
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_EQ(Input::GetTouch(0).phase, sf::TouchPhase::Ended);
    EXPECT_TRUE(Input::GetButtonUp("Fire3"));
    // No later entry changes the axis, so the value set at 0.1 still stands.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
}

TEST_F(InputScriptEntries, PressAndReleaseByNameActLikeAFingerOnTheElement) {
    // Turn and Cover share a position and Cover comes later in the list, so it lies on top. It has
    // no handler, which is why a press it takes leaves no trace in calls.
    auto* ui = Place(CanvasNode(json::array({Box("Fire", {1600, 700}, {200, 200}), Box("Turn", {1600, 400}, {200, 200}),
                                             Box("Cover", {1600, 400}, {200, 150})})));
    std::vector<std::string> calls;
    auto& fire = sf::PointerHandlers::Of(*ui->transform().Find("Fire")->gameObject());
    fire.AddPointerDown(nullptr, [&](const sf::PointerEvent&) { calls.push_back("fire down"); });
    fire.AddPointerUp(nullptr, [&](const sf::PointerEvent&) { calls.push_back("fire up"); });
    auto& turn = sf::PointerHandlers::Of(*ui->transform().Find("Turn")->gameObject());
    turn.AddPointerDown(nullptr, [&](const sf::PointerEvent&) { calls.push_back("turn down"); });
    // An element may be named by its path from the canvas or by its name alone. A release has to
    // name something that is pressed, so "Missing" gives a log line and no call.
    Run(R"([
      {"t": 0.1, "press": "UI/Fire"},
      {"t": 0.2, "press": "Turn"},
      {"t": 0.3, "release": "UI/Fire"},
      {"t": 0.3, "release": "Missing"}
    ])");
    // The capture has to exist before the frames run, or the message about the release would be
    // missed.
    sf::LogCapture log;
    RunTo(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"fire down"}));
    RunTo(0.2);
    EXPECT_EQ(calls.size(), 1u) << "Turn's centre lies under Cover, which takes the finger";
    RunTo(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"fire down", "fire up"}));
    EXPECT_TRUE(log.Contains("\"Missing\" is not pressed"));

    // The console does the same, and a press and release in one go still clicks in order.
    EXPECT_TRUE(sf::Console::Execute("press Fire; release Fire"));
    // Two frames are needed because a finger lifted in the frame it touched ends in the following
    // one: the press arrives in the first, the release in the second.
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"fire down", "fire up", "fire down", "fire up"}));
    EXPECT_FALSE(sf::Console::Execute("press Nothing"));
    EXPECT_TRUE(log.Contains("no active UI element \"Nothing\""));
}

// Every entry is checked when the script loads: a malformed one names the file and the JSON
// pointer of what is wrong, and nothing of the script runs.
TEST_F(InputScriptEntries, MalformedEntriesAreRefusedAtLoadWithTheFileAndPointer) {
    // Each entry has one thing wrong, and the message is a part of the expected error, not its
    // whole text. Numbers are checked for size as well as type: 1e10 does not fit a 32-bit integer
    // and 1e39 does not fit a float.
    struct Case {
        const char* entry;
        const char* message;
    } cases[] = {
        {R"({"t": 1, "press": "Fire", "key": "W"})", "script.json at /0: an entry does one thing"},
        {R"({"t": 0.1, "key": "W", "down": "yes"})", "script.json at /0/down: expected a boolean, not the string \"yes\""},
        {R"({"t": 0.1, "key": "W", "dwon": false})", "script.json at /0/dwon: unknown key \"dwon\""},
        {R"({"t": -1, "tap": "W"})", "script.json at /0/t: expected a number from 0"},
        {R"({"t": 0, "touch": "began", "finger": 1})", "script.json at /0: missing \"at\""},
        {R"({"t": 0, "touch": "began", "finger": 1e10, "at": [1, 1]})", "script.json at /0/finger: expected a whole number from"},
        {R"({"t": 0, "pointer": "down", "at": [1, 1e39]})", "script.json at /0/at: expected numbers within"},
        {R"({"t": 0, "padAxis": "leftx"})", "script.json at /0: missing \"value\""},
        {R"({"t": 0, "windowMouse": "click", "at": [1, 1]})", "script.json at /0/windowMouse: expected one of down, up, move"},
        {R"({"t": 0, "windowMouse": "down", "at": [1, 2], "on": "Nowhere"})", "\"at\": [x, y] or \"on\""},
        {R"({"t": 0, "windowMouse": "motion", "at": [1, 2]})", "script.json at /0/at: unknown key \"at\""},
        {R"({"t": 0, "windowMouse": "motion"})", "script.json at /0: missing \"by\""},
        {R"({"t": 0, "windowMouse": "up", "mouseButton": 3})", "script.json at /0/mouseButton: expected a number from 0 to 2"},
        {R"({"t": 0, "windowMouse": "move", "at": [1, 1], "mouseButton": 1})", "unknown key \"mouseButton\""},
        {R"({"t": 0, "pad": "plug"})", "script.json at /0/pad: expected attach or detach"},
        {R"({"t": 0, "press": 7})", "script.json at /0/press: expected a string, not the whole number 7"},
    };
    for (auto& c : cases) {
        sf::InputScript script;
        // The entry is wrapped into an array of one, so its index is 0 and the expected pointers
        // begin with /0.
        std::string error = sftest::ContentErrorOf([&] { script.LoadJson(json::parse("[" + std::string(c.entry) + "]"), "script.json"); });
        EXPECT_NE(error.find(c.message), std::string::npos) << c.entry << ": " << error;
    }
    // A key's state may be written 1 or 0, as booleans are everywhere else in content.
    Run(R"([{"t": 0, "key": "W", "down": 1}])");
    // An entry at time 0 is applied in the first frame that runs.
    Frames(1);
    EXPECT_TRUE(Input::GetKey("W"));
}

// Device entries are meant for windowed runs; headless they must say why nothing happened.
TEST_F(InputScriptEntries, DeviceEntriesWithoutAWindowSayWhyAndPressNothing) {
    // These entries are well formed and pass the check at load; what they ask for fails only when
    // their time comes, so the result is a warning and not a content error.
    struct Case {
        const char* entry;
        const char* warning;
    } cases[] = {
        {R"({"t": 0, "pad": "attach"})", "no game controller support"},
        {R"({"t": 0, "padAxis": "leftx", "value": 1})", "no game controller support"},
        {R"({"t": 0, "padButton": "start"})", "no game controller support"},
        {R"({"t": 0, "windowKey": "W"})", "no window"},
        {R"({"t": 0, "windowMouse": "down", "at": [10, 10]})", "no window"},
        {R"({"t": 0, "windowMouse": "up", "mouseButton": 1})", "no window"},
        {R"({"t": 0, "windowMouse": "motion", "by": [10, 0]})", "no window"},
        {R"({"t": 0, "windowFinger": "down", "finger": 1, "at": [10, 10]})", "no window"},
        {R"({"t": 0, "windowFocus": "lost"})", "no window"},
        {R"({"t": 0, "windowMouse": "down", "on": "Nowhere/Button"})", "no active UI element \"Nowhere/Button\""},
    };
    for (auto& c : cases) {
        // A new capture for each case keeps a warning from an earlier one, often with the same
        // text, from satisfying this one.
        sf::LogCapture log;
        // The joined string is a temporary that lives until the end of this statement, so the
        // pointer stays valid while Run parses it.
        Run(("[" + std::string(c.entry) + "]").c_str());
        Frames(2);
        EXPECT_TRUE(log.Contains(c.warning)) << c.entry;
        // Input state is not reset between the cases, so a press that slipped through would also
        // show in the cases after it.
        EXPECT_FALSE(Input::GetKey("W")) << c.entry;
        EXPECT_FALSE(Input::GetMouseButton(0)) << c.entry;
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.f) << c.entry;
    }
}

}  // namespace
