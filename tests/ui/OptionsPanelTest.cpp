/*
 * Presses the buttons of the options and controls panels through the GUI system and follows each
 * change to three places: the live engine setting, the stored value and the text on the panel. The
 * fixture gives every test an empty settings store in a temporary file and makes it the global
 * instance before UserOptions::Load() reads it. Key bindings take another path:
 * InputBindings::Load() is given a folder, and changes are written to input.json there.
 */
#include "TestEngine.h"

#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/device/UserOptions.h"
#include "platform/gui/GuiSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "ui/ControlsPanel.h"
#include "ui/KeyBindingRow.h"
#include "ui/OptionsPanel.h"

#include <fstream>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class OptionsPanelTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        // The process id keeps test processes running at the same time off each other's file. A
        // leftover under the same name is removed, so the store starts empty.
        path = (fs::temp_directory_path() / ("sf_options_" + std::to_string(::getpid()) + ".db")).string();
        fs::remove(path);
        store = std::make_unique<sf::SettingsStore>(path);
        // The global instance is a plain pointer and the fixture keeps ownership, so TearDown has
        // to clear it before it destroys the store.
        sf::SettingsStore::SetInstance(store.get());
        sf::UserOptions::Load();
    }
    void TearDown() override {
        sf::SettingsStore::SetInstance(nullptr);
        store.reset();
        fs::remove(path);
        // SQLite can leave these two side files next to its database.
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        // Volume, fullscreen and vsync live outside the fixture and would carry over into the next
        // test.
        sf::AudioListener::SetMasterVolume(1.f);
        sf::Device::SetFullscreen(false);
        sf::Device::SetVsync(true);
        sf::UserOptions::Load();  // without a store: the mouse and pad settings' defaults
        EngineTest::TearDown();
    }
    // Presses and releases an element given by its path, with a frame after each so that the GUI
    // handles them one at a time. A failed ASSERT here leaves only this helper; the calling test
    // goes on.
    void Press(const std::string& element) {
        std::string err;
        ASSERT_TRUE(sf::GuiSystem::Get()->Press(element, err)) << err;
        Frames(1);
        ASSERT_TRUE(sf::GuiSystem::Get()->Release(element, err)) << err;
        Frames(1);
    }
    std::string path;
    std::unique_ptr<sf::SettingsStore> store;
};

TEST_F(OptionsPanelTest, ChangesAreAppliedStoredAndShownAgain) {
    auto* root = sf::SceneManager::Instantiate("UI/OptionsPanel");
    ASSERT_NE(root, nullptr);
    auto* panel = root->GetComponent<OptionsPanel>();
    panel->Open();
    Frames(1);
    Press("OptionsPanel/Panel/Window/VolumeDown");
    Press("OptionsPanel/Panel/Window/VolumeDown");
    Press("OptionsPanel/Panel/Window/VolumeDown");
    EXPECT_FLOAT_EQ(sf::AudioListener::MasterVolume(), 0.7f);
    // The default of -1 is no valid setting, so a value that was never stored cannot pass.
    EXPECT_FLOAT_EQ(store->GetFloat(sf::UserOptions::MASTER_VOLUME, -1), 0.7f);
    EXPECT_EQ(panel->_volumeText->GetText(), "Volume 70%");
    // Three presses took the volume from 1 to 0.7, so six back up would reach 1.3 without a limit.
    for (int i = 0; i < 6; ++i) Press("OptionsPanel/Panel/Window/VolumeUp");
    EXPECT_FLOAT_EQ(sf::AudioListener::MasterVolume(), 1.f) << "the volume stops at full";

    Press("OptionsPanel/Panel/Window/Fullscreen");
    Press("OptionsPanel/Panel/Window/Vsync");
    EXPECT_TRUE(sf::Device::Fullscreen());
    EXPECT_FALSE(sf::Device::Vsync());
    EXPECT_EQ(store->GetInt(sf::UserOptions::FULLSCREEN, -1), 1);
    EXPECT_EQ(store->GetInt(sf::UserOptions::VSYNC, -1), 0);

    Press("OptionsPanel/Panel/Window/Back");
    EXPECT_FALSE(panel->_panel->ActiveSelf());

    // A new run reads what was stored, and the panel shows it.
    sf::Device::SetFullscreen(false);
    // Fullscreen and volume are set to something other than what was stored, so only Load() can
    // bring the expected values back.
    sf::AudioListener::SetMasterVolume(0.2f);
    sf::UserOptions::Load();
    EXPECT_TRUE(sf::Device::Fullscreen());
    EXPECT_FLOAT_EQ(sf::AudioListener::MasterVolume(), 1.f);
    panel->Open();
    EXPECT_TRUE(panel->_fullscreenToggle->IsOn());
    EXPECT_FALSE(panel->_vsyncToggle->IsOn());
}

// The controls panel, opened from the options: its settings are stored and shown again, and each
// action's row shows its keys and listens for a new one when clicked.
TEST_F(OptionsPanelTest, TheControlsPanelStoresItsSettingsAndRebindsAKeyPressedForARow) {
    // A folder of its own for the key bindings, emptied first in case an earlier run stopped
    // before the removal at the end.
    const fs::path data = fs::path(path).parent_path() / ("sf_controls_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    sf::InputBindings::Load(data.string());
    sf::SceneManager::Instantiate("UI/OptionsPanel")->GetComponent<OptionsPanel>()->Open();
    Frames(1);
    Press("OptionsPanel/Panel/Window/Controls");
    const std::string window = "OptionsPanel/Controls/Panel/Window/";
    auto* panel = sf::GameObject::Find("OptionsPanel/Controls")->GetComponent<ControlsPanel>();
    auto text = [&](const std::string& part) { return sf::GameObject::Find(window + part)->GetComponent<sf::Text>()->GetText(); };

    Press(window + "SensitivityUp");
    Press(window + "SensitivityUp");
    Press(window + "StickRateDown");
    Press(window + "InvertMouse");
    EXPECT_FLOAT_EQ(store->GetFloat(sf::UserOptions::MOUSE_SENSITIVITY, -1), 1.2f);
    EXPECT_FLOAT_EQ(store->GetFloat(sf::UserOptions::STICK_TURN_RATE, -1), 90.f);
    EXPECT_EQ(store->GetInt(sf::UserOptions::INVERT_MOUSE, -1), 1);
    EXPECT_EQ(text("Sensitivity"), "1.2");
    // The two escaped bytes are the degree sign in UTF-8.
    EXPECT_EQ(text("StickRate"), "90\xC2\xB0/s");
    // Far more presses than the way down needs, so the value has to stop at its minimum.
    for (int i = 0; i < 60; ++i) Press(window + "SensitivityDown");
    EXPECT_FLOAT_EQ(sf::UserOptions::MouseSensitivity(), sf::UserOptions::MOUSE_SENSITIVITY_MIN) << "it stops at the least";

    // Row 5 is Fire; Pause (row 9) keeps its key.
    EXPECT_EQ(text("Rows/Row5/Keys/Label"), "Left click, Left Ctrl, Z,\nRight Ctrl, Enter");
    EXPECT_EQ(text("Rows/Row5/Pad"), "RT, LT, A");
    EXPECT_FALSE(sf::GameObject::Find(window + "Rows/Row9/Keys")->GetComponent<sf::Button>()->IsInteractable());
    Press(window + "Rows/Row5/Keys");
    // Gives the index of the row that waits for a key, or -1 when none does.
    EXPECT_EQ(panel->Listening(), 5);
    EXPECT_EQ(text("Rows/Row5/Keys/Label"), "Press a key...");
    Press(window + "Rows/Row5/Keys");
    EXPECT_EQ(panel->Listening(), -1) << "a second click keeps the keys";
    EXPECT_EQ(text("Rows/Row5/Keys/Label"), "Left click, Left Ctrl, Z,\nRight Ctrl, Enter");

    Press(window + "Rows/Row5/Keys");
    // The key goes down for one frame and up in the next, so the listening row sees a full key
    // press. Escape is refused with a message, and Fire keeps its keys.
    sf::Input::QueueKey("Escape", true);
    Frames(1);
    sf::Input::QueueKey("Escape", false);
    Frames(1);
    EXPECT_EQ(text("Status"), "Escape is kept for Pause.");
    // The Fire row edits the input button named "Fire2", and the key called "Mouse Left" there is
    // written "Left click" on the panel.
    EXPECT_EQ(sf::Input::ButtonKeys("Fire2").front(), "Mouse Left");

    Press(window + "Rows/Row5/Keys");
    sf::Input::QueueKey("H", true);
    Frames(1);
    sf::Input::QueueKey("H", false);
    Frames(1);
    EXPECT_EQ(panel->Listening(), -1);
    // H takes the place of the four keyboard keys and goes to the front, while the mouse button
    // stays.
    EXPECT_EQ(text("Rows/Row5/Keys/Label"), "H, Left click");
    // H belonged to row 7. A key serves one action at a time, so that row is left with none.
    EXPECT_EQ(text("Rows/Row7/Keys/Label"), "none") << "Say HEY gave its key up";
    EXPECT_EQ(text("Status"), "Fire is now H.");
    // The file already holds the new list, in the same order, though nothing was pressed to save
    // it.
    EXPECT_EQ(sf::json::parse(std::ifstream(data / "input.json"))["buttons"]["Fire2"], sf::json({"H", "Mouse Left"}));

    // Both sides of the rebinding are undone: row 7 has H again, and Fire starts with the mouse
    // button.
    Press(window + "Defaults");
    EXPECT_EQ(text("Rows/Row7/Keys/Label"), "H");
    EXPECT_EQ(sf::Input::ButtonKeys("Fire2").front(), "Mouse Left");
    fs::remove_all(data);
}

}  // namespace

