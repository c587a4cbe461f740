#pragma once
// The shipped arena and team screens in a fresh engine: real content and input bindings, a real
// settings store, the game state as at app start, the log captured.

#include "core/CoreFixture.h"

#include "platform/content/Assets.h"
#include "platform/device/Device.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

#include <functional>
#include <memory>
#include <string>

namespace sftest {

class ShippedScenesTest : public CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        sf::InputBindings::Load("");
        sf::Device::Reset();
        log = std::make_unique<sf::LogCapture>();
        _loadListener = sf::SceneManager::AddLoadListener([this](sf::Scene&, sf::LoadMode) {
            loads.push_back(sf::SceneManager::ActiveSceneName());
        });
    }
    void TearDown() override {
        sf::SceneManager::RemoveLoadListener(_loadListener);
        log.reset();
        CoreEngineTest::TearDown();
    }
    /// Loads a scene now and runs its first frame.
    void Open(const std::string& scene) {
        sf::SceneManager::LoadSceneNow(scene);
        Frames(1);
    }
    void Seconds(float s) { Frames(int(s * 60.f + 0.5f)); }
    /// A key goes down and up within the next frame.
    void TapKey(const std::string& key) {
        sf::Input::QueueKey(key, true);
        sf::Input::QueueKey(key, false);
        Frames(1);
    }
    /// A finger taps a UI element (by name or path): down in one frame, up in the next.
    void Click(const std::string& element) {
        std::string error;
        ASSERT_TRUE(sf::GuiSystem::Get()->Press(element, error)) << error;
        Frames(1);
        ASSERT_TRUE(sf::GuiSystem::Get()->Release(element, error)) << error;
        Frames(1);
    }
    static bool Shown(const std::string& name) { return sf::GameObject::Find(name) != nullptr; }
    int LogCount(std::string_view text) const {
        int n = 0;
        for (auto& l : log->Lines()) n += l.find(text) != std::string::npos;
        return n;
    }
    std::string Active() const { return sf::SceneManager::ActiveSceneName(); }

    /// From a screen showing a button that opens the options panel at `options` (its path):
    /// opens it and its controls panel and starts rebinding a key, then steps back out with
    /// Escape. The first stops the rebinding, the next close the controls panel, then the
    /// options, each leaving the screen as it was (`unchanged` says so); the caller checks
    /// what the last Escape, the screen's own, does.
    void EscapeBackOutOfTheOptions(const std::string& openButton, const std::string& options,
                                   const std::function<bool()>& unchanged) {
        const std::string window = options + "/Controls/Panel/Window/";
        Click(openButton);
        ASSERT_TRUE(Shown(options + "/Panel"));
        Click(options + "/Panel/Window/Controls");
        ASSERT_TRUE(Shown(window + "Rows/Row5"));
        Click(window + "Rows/Row5/Keys");  // waits for Fire's new key
        struct Step {
            const char* what;
            bool listening, controls, options;
        } steps[] = {{"stops the rebinding", false, true, true},
                     {"closes the controls panel", false, false, true},
                     {"closes the options panel", false, false, false}};
        for (auto& step : steps) {
            TapKey("Escape");
            auto* panel = sf::GameObject::Find(options + "/Controls");
            EXPECT_EQ(panel && Shown(window + "Rows/Row5") && sf::GuiSystem::Get()->ListeningForKeys(), step.listening)
                << step.what;
            EXPECT_EQ(Shown(window.substr(0, window.size() - 1)), step.controls) << "Escape " << step.what;
            EXPECT_EQ(Shown(options + "/Panel/Window"), step.options) << "Escape " << step.what;
            EXPECT_FALSE(sf::Device::QuitRequested()) << "Escape " << step.what;
            EXPECT_TRUE(unchanged()) << "Escape " << step.what << " and nothing else";
        }
        EXPECT_EQ(sf::Input::ButtonKeys("Fire2").front(), "Mouse Left") << "Escape never becomes a binding";
    }

    std::unique_ptr<sf::LogCapture> log;
    std::vector<std::string> loads;  // every scene load, in order

private:
    int _loadListener = 0;
};

}  // namespace sftest
