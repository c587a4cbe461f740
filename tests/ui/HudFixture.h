#pragma once
// Fixtures for the HUD tests: an engine reading the shipped content, the game's static state as
// at app start with a fresh settings store, the weapon catalogue built, and the arena HUD placed.

#include "core/CoreFixture.h"

#include "core/GameModel.h"
#include "core/MissionObjectivesRegistry.h"
#include "core/WeaponsModel.h"
#include "platform/content/Assets.h"
#include "platform/content/Resources.h"
#include "platform/gui/Text.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "ui/GameUIView.h"

#include <string>

namespace sftest {

class HudTest : public CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        sf::Resources::ClearCache();
        sf::Input::SetScreenSize(1920, 1080);
        WeaponsModel::Init();
        MissionObjectivesRegistry::Init();
    }
    void TearDown() override {
        sf::Input::SetScreenSize(1920, 1080);
        CoreEngineTest::TearDown();
    }

    /// Places the arena HUD and runs its first frame.
    sf::GameObject* PlaceHud() {
        hud = sf::SceneManager::Instantiate("UI/SurvivalHUD");
        EXPECT_NE(hud, nullptr);
        view = hud ? hud->GetComponent<GameUIView>() : nullptr;
        Frames(1);
        return hud;
    }
    sf::GameObject* Find(const std::string& path) const {
        auto* t = hud->transform().Find(path);
        EXPECT_NE(t, nullptr) << "no " << path << " in the HUD";
        return t ? t->gameObject() : nullptr;
    }
    sf::Text* Label(const std::string& path) const {
        auto* go = Find(path);
        return go ? go->GetComponent<sf::Text>() : nullptr;
    }
    std::string TextOf(const std::string& path) const {
        auto* t = Label(path);
        return t ? t->GetText() : "<no label>";
    }
    bool Shown(const std::string& path) const {
        auto* go = Find(path);
        return go && go->ActiveInHierarchy();
    }
    /// Puts the player's health at an exact value (no event).
    static void SetHealth(float value) {
        GameModel::AddHealth(-GameModel::Health());  // exactly 0, then exactly the value
        GameModel::AddHealth(value);
    }

    sf::GameObject* hud = nullptr;
    GameUIView* view = nullptr;
};

}  // namespace sftest
