#include "TestEngine.h"

#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class InputBindingsTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        dir = fs::temp_directory_path() / ("sf_bindings_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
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
    sf::InputBindings::Load(dir.string());
    EXPECT_TRUE(HeldAfterKey("Right Ctrl", "Fire2"));
    EXPECT_EQ(sf::InputBindings::GamepadButton("start"), "key:Escape");
    EXPECT_EQ(sf::InputBindings::GamepadAxis("lefty"), "-Vertical");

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
    EXPECT_TRUE(HeldAfterKey("Right Ctrl", "Fire2")) << "a broken user file changes nothing";
}

}  // namespace
