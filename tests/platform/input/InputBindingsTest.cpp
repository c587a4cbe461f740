/*
 * Checks how bindings are put together from the shipped assets and a user's input.json, and how
 * rebinding writes that file back. Each test works in its own emptied temporary folder: it writes
 * a user file there, calls Load on the folder, then presses keys through the input queue or reads
 * the binding tables. Input and InputBindings are reached through static calls, so a later Load or
 * Rebind within a test acts on what the earlier steps left.
 */
#include "TestEngine.h"

#include "platform/input/Input.h"
#include "platform/content/JsonFile.h"
#include "platform/input/InputBindings.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class InputBindingsTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Load needs the shipped bindings as its base, so the asset root has to be set before a
        // test calls it.
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process get the same name, so the folder is removed and made anew for each.
        dir = fs::temp_directory_path() / ("sf_bindings_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // Queued keys take effect when a frame runs, so the press gets one frame, the button is read,
    // and the release gets a frame of its own. Without the second frame the key would still be
    // down in the next call and could hold the button that call asks about.
    bool HeldAfterKey(const std::string& key, const std::string& button) {
        sf::Input::QueueKey(key, true);
        Frames(1);
        bool held = sf::Input::GetButton(button);
        sf::Input::QueueKey(key, false);
        Frames(1);
        return held;
    }
    fs::path dir;
};

TEST_F(InputBindingsTest, ShippedBindingsAndUserOverrides) {
    // The folder is still empty, so this load shows the shipped bindings alone.
    sf::InputBindings::Load(dir.string());
    EXPECT_TRUE(HeldAfterKey("Right Ctrl", "Fire2"));
    EXPECT_EQ(sf::InputBindings::GamepadButton("start"), "key:Escape");
    EXPECT_EQ(sf::InputBindings::GamepadAxis("lefty"), "-Vertical");

    // The stream is a temporary: it is destroyed at the end of the statement, which flushes and
    // closes the file before Load reads it.
    std::ofstream(dir / "input.json") << R"({"buttons": {"Fire2": ["K"]}, "gamepad": {"buttons": {"start": "Fire3"}}})";
    sf::InputBindings::Load(dir.string());
    EXPECT_TRUE(HeldAfterKey("K", "Fire2"));
    EXPECT_FALSE(HeldAfterKey("Right Ctrl", "Fire2")) << "the user's keys replace the shipped ones";
    EXPECT_EQ(sf::InputBindings::GamepadButton("start"), "Fire3");
    EXPECT_EQ(sf::InputBindings::GamepadButton("b"), "Fire3") << "entries the user leaves out stay";

    std::ofstream(dir / "input.json") << R"({"buttons": {"Fire2": "K"}, "gamepad": {"deadzone": 3}})";
    sf::LogCapture log;
    sf::InputBindings::Load(dir.string());
    EXPECT_TRUE(log.Contains("input.json at /buttons/Fire2: expected an array of key names"));
    // The load before this one had taken Right Ctrl off Fire2. That it works again shows that each
    // load starts from the shipped bindings and not from the result of the last one.
    EXPECT_TRUE(HeldAfterKey("Right Ctrl", "Fire2")) << "a broken user file changes nothing";
}

TEST_F(InputBindingsTest, BadEntriesKeepTheirDefaultsAndAreNamedInOneLine) {
    std::ofstream(dir / "input.json") << R"({"buttons": {"Fire2": ["K"], "Fire3": ["Lft Ctrl"], "Speak": 7},
        "axes": {"Vertical": {"negative": ["S"]}, "Horizontal": {"negative": ["J"], "positive": ["L"]}},
        "gamepad": {"buttons": {"y": "Fire3", "x": 2}, "deadzone": 3}})";
    sf::LogCapture log;
    sf::InputBindings::Load(dir.string());
    EXPECT_TRUE(HeldAfterKey("K", "Fire2")) << "a good entry beside bad ones applies";
    EXPECT_TRUE(HeldAfterKey("R", "Fire3")) << "a key name no keyboard has keeps the shipped keys";
    EXPECT_TRUE(HeldAfterKey("H", "Speak"));
    // The second argument picks the side of the axis, 1 for the positive keys and -1 for the
    // negative. The file gives Vertical a negative side only, so that entry is refused and W and
    // Up stay; Horizontal names both sides and is taken.
    EXPECT_EQ(sf::Input::AxisKeys("Vertical", 1), (std::vector<std::string>{"W", "Up"}));
    EXPECT_EQ(sf::Input::AxisKeys("Horizontal", -1), std::vector<std::string>{"J"});
    EXPECT_EQ(sf::InputBindings::GamepadButton("y"), "Fire3");
    // The file asks for 3, which is refused, so the value read here is the shipped one.
    EXPECT_FLOAT_EQ(sf::InputBindings::Deadzone(), 0.2f);
    int lines = 0;
    // The comparison adds 0 or 1, so this counts the log lines holding the text. Five entries were
    // refused and must still give a single line.
    for (auto& l : log.Lines()) lines += l.find("Input bindings") != std::string::npos;
    EXPECT_EQ(lines, 1) << "one line for the file";
    for (const char* bad : {"/buttons/Fire3: \"Lft Ctrl\" is not a key name", "/buttons/Speak", "/axes/Vertical",
                            "/gamepad/buttons/x", "/gamepad/deadzone"})
        EXPECT_TRUE(log.Contains(bad)) << bad;
}

// Rebinding: the pressed key replaces the action's keys of its kind, leaves any other action,
// and only what differs from the shipped bindings is written, beside what the user's file held.
TEST_F(InputBindingsTest, ARebindingReplacesKeysOfItsKindAndIsWrittenAsWhatDiffers) {
    std::ofstream(dir / "input.json") << R"({"gamepad": {"buttons": {"x": "Fire3"}}, "note": "mine"})";
    sf::InputBindings::Load(dir.string());
    // Rebind takes an action, not a label, so this looks one up. An unknown label fails the test
    // and yields an empty action.
    auto action = [](const std::string& label) {
        for (auto& a : sf::InputBindings::Actions())
            if (a.label == label) return a;
        ADD_FAILURE() << "no action " << label;
        return sf::InputBindings::Action{};
    };
    using Keys = std::vector<std::string>;
    // The cases run in order on the same bindings. F replaces the keyboard keys of Fire and leaves
    // Mouse Left, which is of the other kind. Mouse Right then replaces Mouse Left and is taken
    // from the second list, which keeps R. Giving R to Walk forward empties that list and drops W
    // and Up. The newest key stands first.
    struct Case {
        const char* label;
        const char* key;
        // A refused key must leave all three lists as the case before left them.
        sf::InputBindings::Outcome outcome;
        Keys fire, turnAbout, forward;  // after it
    } cases[] = {
        {"Fire", "F", sf::InputBindings::Outcome::Saved, {"F", "Mouse Left"}, {"R", "Mouse Right"}, {"W", "Up"}},
        {"Fire", "Mouse Right", sf::InputBindings::Outcome::Saved, {"Mouse Right", "F"}, {"R"}, {"W", "Up"}},
        {"Walk forward", "R", sf::InputBindings::Outcome::Saved, {"Mouse Right", "F"}, {}, {"R"}},
        {"Fire", "Escape", sf::InputBindings::Outcome::Refused, {"Mouse Right", "F"}, {}, {"R"}},
        {"Pause", "P", sf::InputBindings::Outcome::Refused, {"Mouse Right", "F"}, {}, {"R"}},
        {"Fire", "Nokey", sf::InputBindings::Outcome::Refused, {"Mouse Right", "F"}, {}, {"R"}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(sf::InputBindings::Rebind(action(c.label), c.key, error), c.outcome) << c.label << " " << c.key << ": " << error;
        // The action labelled Fire drives the button Fire2. Fire3 is never rebound itself here;
        // its list shows the keys it loses to other actions.
        EXPECT_EQ(sf::Input::ButtonKeys("Fire2"), c.fire) << c.label << " " << c.key;
        EXPECT_EQ(sf::Input::ButtonKeys("Fire3"), c.turnAbout) << c.label << " " << c.key;
        EXPECT_EQ(sf::Input::AxisKeys("Vertical", 1), c.forward) << c.label << " " << c.key;
    }

    auto user = sf::json::parse(std::ifstream(dir / "input.json"));
    EXPECT_EQ(user["note"], "mine");
    EXPECT_EQ(user["gamepad"]["buttons"]["x"], "Fire3");
    EXPECT_EQ(user["buttons"]["Fire2"], sf::json({"Mouse Right", "F"}));
    // An action left without keys is written as an empty array. Leaving it out would bring its
    // shipped keys back at the next load, because entries missing from the user's file keep their
    // defaults.
    EXPECT_EQ(user["buttons"]["Fire3"], sf::json::array());
    EXPECT_FALSE(user["buttons"].contains("Speak")) << "unchanged actions are not written";
    EXPECT_EQ(user["axes"]["Vertical"]["positive"], sf::json({"R"}));
    // The negative side did not change but is written too, since an axis entry with one side only
    // is refused at load.
    EXPECT_EQ(user["axes"]["Vertical"]["negative"], sf::json({"S", "Down"}));

    sf::Input::Reset();
    sf::InputBindings::Load(dir.string());
    EXPECT_EQ(sf::Input::ButtonKeys("Fire2"), (Keys{"Mouse Right", "F"})) << "the next run reads them back";
    EXPECT_EQ(sf::Input::AxisKeys("Vertical", 1), Keys{"R"});

    std::string error;
    EXPECT_EQ(sf::InputBindings::ResetToDefaults(error), sf::InputBindings::Outcome::Saved) << error;
    // Left Ctrl is a shipped key of Fire2 that the rebinding to F had replaced, so this shows that
    // the live bindings are reset along with the file.
    EXPECT_TRUE(HeldAfterKey("Left Ctrl", "Fire2"));
    user = sf::json::parse(std::ifstream(dir / "input.json"));
    EXPECT_FALSE(user.contains("buttons"));
    EXPECT_FALSE(user.contains("axes"));
    EXPECT_EQ(user["note"], "mine") << "the defaults keep the rest of the file";
}

TEST_F(InputBindingsTest, AnUnreadableUserFileIsKeptAsideNotWrittenOver) {
    // The outer object is never closed, so the file as a whole fails to parse and none of its
    // entries can be applied.
    std::ofstream(dir / "input.json") << R"({"buttons": {"Fire2": ["K"]},)";
    sf::LogCapture log;
    sf::InputBindings::Load(dir.string());
    EXPECT_TRUE(log.Contains("input.json:1:")) << "the parse error names the file and line";
    EXPECT_TRUE(HeldAfterKey("Left Ctrl", "Fire2"));
    std::string error;
    // Rebinding writes input.json, so this is the step at which the unreadable file has to be
    // moved out of the way first. The first action is the positive side of Vertical, as the last
    // check of the test reads.
    ASSERT_EQ(sf::InputBindings::Rebind(sf::InputBindings::Actions().front(), "I", error), sf::InputBindings::Outcome::Saved)
        << error;
    int aside = 0;
    // Finding the text at position 0 makes this a starts-with test; whatever follows the dash is
    // left open.
    for (auto& f : fs::directory_iterator(dir))
        if (f.path().filename().string().rfind("input.json.unreadable-", 0) == 0) {
            ++aside;
            std::ifstream in(f.path());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"buttons": {"Fire2": ["K"]},)");
        }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(sf::json::parse(std::ifstream(dir / "input.json"))["axes"]["Vertical"]["positive"], sf::json({"I"}));
}

}  // namespace

