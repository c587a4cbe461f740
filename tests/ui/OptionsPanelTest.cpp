#include "TestEngine.h"

#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/device/UserOptions.h"
#include "platform/gui/GuiSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "ui/OptionsPanel.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class OptionsPanelTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        path = (fs::temp_directory_path() / ("sf_options_" + std::to_string(::getpid()) + ".db")).string();
        fs::remove(path);
        store = std::make_unique<sf::SettingsStore>(path);
        sf::SettingsStore::SetInstance(store.get());
        sf::UserOptions::Load();
    }
    void TearDown() override {
        sf::SettingsStore::SetInstance(nullptr);
        store.reset();
        fs::remove(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        sf::AudioListener::SetMasterVolume(1.f);
        sf::Device::SetFullscreen(false);
        sf::Device::SetVsync(true);
        EngineTest::TearDown();
    }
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
    EXPECT_FLOAT_EQ(store->GetFloat(sf::UserOptions::MASTER_VOLUME, -1), 0.7f);
    EXPECT_EQ(panel->_volumeText->GetText(), "Volume 70%");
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
    sf::AudioListener::SetMasterVolume(0.2f);
    sf::UserOptions::Load();
    EXPECT_TRUE(sf::Device::Fullscreen());
    EXPECT_FLOAT_EQ(sf::AudioListener::MasterVolume(), 1.f);
    panel->Open();
    EXPECT_TRUE(panel->_fullscreenToggle->IsOn());
    EXPECT_FALSE(panel->_vsyncToggle->IsOn());
}

}  // namespace
