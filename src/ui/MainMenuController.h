#pragma once
// MainMenuController: the hub of the app. It shows the main panel (a stickman holding a random
// weapon, the ARENA and LEVELS buttons, options, the version and quit), the level list, and a
// loading panel while the chosen scene loads; it marks the app launch for the arena's start-up
// analytics and builds the weapon catalogue for the run. In its first 4 seconds the level list
// scrolls by itself until the player's current level has passed the middle of the screen.
// Escape quits. Opened from the arena's level button, it opens on the level list.
//
// The scene load waits one frame after the loading panel is put up, so that the panel is on the
// screen while the next scene is built.

#include "platform/anim/Animator.h"
#include "platform/gui/ScrollView.h"
#include "platform/gui/Text.h"
#include "platform/scene/Component.h"
#include "player/StickmanWeaponsView.h"

#include <string>
#include <vector>

class MainMenuController : public sf::Component {
    SF_COMPONENT(MainMenuController)
public:
    /// Seconds after the scene loads during which the level list may scroll by itself.
    static constexpr float AUTO_SCROLL_SECONDS = 4.f;
    /// Canvas units per second.
    static constexpr float AUTO_SCROLL_SPEED = 25.f;

    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void Update() override;

    void OnButtonSurvival();
    void OnButtonLevels();
    /// Starts level mode at that level (1..15).
    void OnButtonLoadLevel(int number);
    void SetUIMainMenu();
    void SetLoadingUI();
    void OnButtonVersion();
    void OnButtonQuit();

    /// Set by the arena's level button: the next menu opens on its level list.
    static inline bool LoadLevelMenuOnStart = false;
    /// The menu of the running scene; reads null when no menu is up.
    static inline sf::Ref<MainMenuController> Instance;

    bool LevelListScrolled() const { return _setPos; }
    int ActiveLevelIndex() const { return _activeLevelIndex; }

    sf::Ref<sf::GameObject> _mainMenuUI;
    sf::Ref<sf::GameObject> _levelsUI;
    sf::Ref<sf::GameObject> _loadingUI;
    sf::Ref<sf::Animator> _mainMenuAnimator;
    sf::Ref<sf::ScrollView> _scrollRect;
    sf::Ref<StickmanWeaponsView> _weaponsView;
    /// A marker at the middle height of the screen.
    sf::Ref<sf::GameObject> _middleScreenPos;
    /// The level buttons in level order (index 0 is level 1).
    std::vector<sf::Ref<sf::GameObject>> _buttons;
    sf::Ref<sf::Text> _textVersion;

private:
    void SetUILevels();
    void DisableUI();
    void StopAnimatorStart();
    void SetWeapon();
    void StartLogging();
    void AutoScroll();
    /// Loads the scene in the next frame (behind the loading panel); back to `back` if it is unknown.
    void LoadBehindLoadingPanel(const std::string& scene, void (MainMenuController::*back)());

    bool _setPos = false;
    int _activeLevelIndex = 0;
    std::string _pendingScene;
    uint64_t _loadFrame = 0;
    void (MainMenuController::*_backFromLoad)() = nullptr;
};
