/*
 * Switches between the main, level and loading panels and starts the scene the player picks. A
 * choice puts up the loading panel and records the scene, a frame number and a way back; a later
 * Update does the load and, if it fails, calls the way back. Update also drives the opening scroll
 * of the level list. The chosen level travels to the next scene in GameModel's static state.
 */
#include "ui/MainMenuController.h"

#include "core/GameModel.h"
#include "core/WeaponsModel.h"
#include "platform/device/Device.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <utility>

SF_REGISTER_COMPONENT(MainMenuController);

void MainMenuController::Reflect(sf::Reflector& r) {
    r.Field("_mainMenuUI", _mainMenuUI);
    r.Field("_levelsUI", _levelsUI);
    r.Field("_loadingUI", _loadingUI);
    r.Field("_mainMenuAnimator", _mainMenuAnimator);
    r.Field("_scrollRect", _scrollRect);
    r.Field("_weaponsView", _weaponsView);
    r.Field("_middleScreenPos", _middleScreenPos);
    r.Field("_buttons", _buttons);
    r.Field("_textVersion", _textVersion);
    r.Method("OnButtonSurvival", &MainMenuController::OnButtonSurvival);
    r.Method("OnButtonLevels", &MainMenuController::OnButtonLevels);
    r.Method("SetUIMainMenu", &MainMenuController::SetUIMainMenu);
    r.Method("SetLoadingUI", &MainMenuController::SetLoadingUI);
    r.Method("OnButtonVersion", &MainMenuController::OnButtonVersion);
    r.Method("OnButtonQuit", &MainMenuController::OnButtonQuit);
    r.Method("StopAnimatorStart", &MainMenuController::StopAnimatorStart);
    r.Method("SetWeapon", &MainMenuController::SetWeapon);
}

void MainMenuController::Start() {
    // Level buttons find the menu through this reference when they are pressed.
    Instance.Reset(this);
    StartLogging();
    WeaponsModel::Init();
    // Level numbers start at 1 and _buttons at 0: with level 3 unlocked the index is 2.
    _activeLevelIndex = GameModel::LevelUnlocked() - 1;
    // The time scale is global, so a value left by the scene before would otherwise carry over
    // into the menu.
    sf::Time::SetTimeScale(1.f);
    // Called by name: the string has to match the one registered in Reflect.
    Invoke("SetWeapon", 0.01f);
    // The arena's level button asks for the list; the request is used up here.
    if (LoadLevelMenuOnStart) OnButtonLevels();
}

void MainMenuController::Update() {
    if (sf::GuiSystem::EscapeForScreen()) {
        sf::Device::Quit();
        return;
    }
    AutoScroll();
    // A choice made in frame 100 sets _loadFrame to 101, so an Update still to run in frame 100
    // does not load yet.
    if (!_pendingScene.empty() && sf::Time::FrameCount() >= _loadFrame) {
        // The request is emptied before the load, so a failed load is not tried again every frame.
        std::string scene = std::exchange(_pendingScene, std::string());
        if (!sf::SceneManager::LoadScene(scene) && _backFromLoad) (this->*_backFromLoad)();
    }
}

void MainMenuController::AutoScroll() {
    // _setPos stays true once set, so the list does not pull against the player after it has
    // arrived.
    if (_setPos || sf::Time::SceneTime() >= AUTO_SCROLL_SECONDS) return;
    // A level without a button, such as index -1 when nothing is unlocked, leaves the list where
    // it is.
    if (_activeLevelIndex < 0 || _activeLevelIndex >= int(_buttons.size())) return;
    sf::GameObject* button = _buttons[size_t(_activeLevelIndex)].Get();
    sf::ScrollView* scroll = _scrollRect.Get();
    if (!button || !scroll || !_middleScreenPos) return;
    // At 25 units a second for 4 seconds the list moves about 100 units at most.
    scroll->SetContentOffset(scroll->ContentOffset() + glm::vec2(0.f, AUTO_SCROLL_SPEED * sf::Time::DeltaTime()));
    sf::Rect buttonRect, middle;
    // Canvas y grows downward: higher on the screen is a smaller y.
    if (sf::RectTransform::CanvasRectOf(*button, buttonRect) && sf::RectTransform::CanvasRectOf(*_middleScreenPos, middle) &&
        buttonRect.Center().y < middle.Center().y)
        _setPos = true;
}

void MainMenuController::OnButtonSurvival() {
    SetLoadingUI();
    LoadBehindLoadingPanel("Survival", &MainMenuController::SetUIMainMenu);
}

void MainMenuController::OnButtonLevels() {
    SetUILevels();
    LoadLevelMenuOnStart = false;
}

void MainMenuController::OnButtonLoadLevel(int number) {
    SetLoadingUI();
    // Set before the load is requested, so the level is in place by the time the scene is built.
    GameModel::LevelIndex = number;
    GameModel::ClearEnemiesStats();
    // A failed load returns to the level list, where the choice was made; survival returns to the
    // main panel instead.
    LoadBehindLoadingPanel("GameLevels", &MainMenuController::SetUILevels);
}

void MainMenuController::LoadBehindLoadingPanel(const std::string& scene, void (MainMenuController::*back)()) {
    _pendingScene = scene;
    _loadFrame = sf::Time::FrameCount() + 1;
    _backFromLoad = back;
}

void MainMenuController::SetUIMainMenu() {
    DisableUI();
    if (_mainMenuUI) _mainMenuUI->SetActive(true);
    if (_mainMenuAnimator) _mainMenuAnimator->Play("PanelMain", 0, 0.f);
}

void MainMenuController::SetLoadingUI() {
    DisableUI();
    if (_loadingUI) _loadingUI->SetActive(true);
}

void MainMenuController::SetUILevels() {
    DisableUI();
    if (_levelsUI) _levelsUI->SetActive(true);
}

void MainMenuController::DisableUI() {
    // Every panel switch hides all three first, so one panel at most is left showing.
    for (auto* panel : {&_mainMenuUI, &_levelsUI, &_loadingUI})
        if (*panel) (*panel)->SetActive(false);
}

void MainMenuController::StopAnimatorStart() {
    if (_mainMenuAnimator) _mainMenuAnimator->SetEnabled(false);
    if (_scrollRect) _scrollRect->SetEnabled(true);
}

void MainMenuController::OnButtonVersion() {
    if (_textVersion) _textVersion->SetText(GameModel::GameVersion());
}

void MainMenuController::OnButtonQuit() { sf::Device::Quit(); }

void MainMenuController::SetWeapon() {
    auto weapon = static_cast<WeaponTypes>(sf::Random::Range(0, 8));
    // The menu stickman is never empty-handed and never holds the sniper rifle.
    if (weapon == WeaponTypes::None || weapon == WeaponTypes::Sniper) weapon = WeaponTypes::MachineGun;
    if (_weaponsView) _weaponsView->SetWeapon(weapon);
}

void MainMenuController::StartLogging() {
    if (!GameModel::LoggedLaunchApp) GameModel::LoggedLaunchApp = true;
}
