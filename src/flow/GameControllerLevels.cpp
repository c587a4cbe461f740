#include "flow/GameControllerLevels.h"

#include "core/GameModel.h"
#include "flow/ApplyLevelSettings.h"
#include "npc/LevelEnemySpawner.h"
#include "ui/GameUIViewLevels.h"
#include "world/GameFactory.h"

#include "platform/device/Device.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#include <algorithm>

SF_REGISTER_COMPONENT(GameControllerLevels);

void GameControllerLevels::Reflect(sf::Reflector& r) {
    r.Field("_gameView", _gameView);
    r.Field("_musicPrefab", _musicPrefab);
    r.Field("_applyLevelSettings", _applyLevelSettings);
    r.Method("OnPauseGame", &GameControllerLevels::OnPauseGame);
    r.Method("OnUnPauseGame", &GameControllerLevels::OnUnPauseGame);
    r.Method("OnRestart", &GameControllerLevels::OnRestart);
    r.Method("OnNextLevel", &GameControllerLevels::OnNextLevel);
    r.Method("OnLoadMenu", &GameControllerLevels::OnLoadMenu);
    r.Method("OnLoadSurvival", &GameControllerLevels::OnLoadSurvival);
    r.Method("SetGameWin", &GameControllerLevels::SetGameWin);
    r.Method("SetGameOver", &GameControllerLevels::SetGameOver);
    r.Method("ApplySettings", &GameControllerLevels::ApplySettings);
    r.Method("SetGameOverUI", &GameControllerLevels::SetGameOverUI);
}

void GameControllerLevels::OnEnable() {
    GameModel::OnGameOver.Add(this, &GameControllerLevels::SetGameOver);
    GameModel::OnGameWin.Add(this, &GameControllerLevels::SetGameWin);
}

void GameControllerLevels::OnDisable() {
    GameModel::OnGameOver.Remove(this, &GameControllerLevels::SetGameOver);
    GameModel::OnGameWin.Remove(this, &GameControllerLevels::SetGameWin);
}

void GameControllerLevels::Start() {
    sf::Time::SetTimeScale(1.f);
    GameModel::LevelIndexOld = GameModel::LevelIndex;
    // Levels are played by the blue armed stickman each level scene holds: a zombie team chosen
    // in the arena would leave it without ammunition among friendly zombies, a red one would make
    // friends of the red stickmen every level sets against it.
    GameModel::PlayerTeam = 1;
    GameModel::StartGame();
    // Level NPCs fight the player from the first frame; the arena's four-second grace, and
    // whatever the last arena match left behind, has no place here.
    GameModel::NpcsSeePlayer = true;
    _action = &GameControllerLevels::GameAction;
    if (_gameView) _gameView->SetGameUI();
    GameFactory::CreateLevel();
    if (!sf::GameObject::Find("Music") && !_musicPrefab.Empty())
        if (sf::GameObject* music = sf::SceneManager::Instantiate(_musicPrefab)) music->SetName("Music");
    // By then the level's scene has been added and its LevelSettings can be found.
    Invoke("ApplySettings", 0.11f);
}

void GameControllerLevels::Update() {
    if (sf::GuiSystem::EscapeForScreen()) {
        if (sf::Time::TimeScale() == 1.f)
            OnPauseGame();
        else
            OnLoadMenu();
    }
    if (_action) (this->*_action)();
}

void GameControllerLevels::GameAction() {
    if (sf::Device::IsDevelopmentRun() && sf::Input::GetKeyDown("G")) {
        SetGameWin();
        return;
    }
    GameModel::TimeSurvived += sf::Time::DeltaTime();
    if (_gameView) _gameView->UpdateTimeSurvived();

    // Tested every frame: an empty list schedules a win each frame, and the first to run wins.
    bool anyLeft = false;
    for (const auto& enemy : GameModel::EnemiesList) anyLeft |= bool(enemy);
    // A wave with NPCs still to come is not cleared by a lull between two of them.
    if (!anyLeft)
        for (const LevelEnemySpawner* spawner : sf::SceneManager::FindObjectsOfType<LevelEnemySpawner>())
            anyLeft |= spawner->ToCome() > 0;
    if (!anyLeft && sf::Time::SceneTime() > CLEARED_GRACE) Invoke("SetGameWin", CLEARED_WIN_DELAY);
}

void GameControllerLevels::ApplySettings() {
    if (_applyLevelSettings) _applyLevelSettings->Init();
    // The level scene brings the player; without one there is nothing to play, so the run ends
    // with the reason instead of showing an empty level.
    if (!sf::GameObject::FindWithTag("Player")) {
        const std::string level = "Level" + std::to_string(GameModel::LevelIndex);
        sf::Device::QuitWithError("the level " + level + " has no player (it could not be loaded or created); the log says why");
    }
}

void GameControllerLevels::SetGameWin() {
    if (Won()) return;
    sf::Time::SetTimeScale(0.f);
    _action = &GameControllerLevels::GameWinAction;
    sf::Log::Info("SetGameWin  GameModel.LevelIndex=" + std::to_string(GameModel::LevelIndex) +
                  " , GameModel.LevelIndexMax = " + std::to_string(GameModel::LevelIndexMax));
    if (GameModel::LevelIndex > GameModel::LevelIndexMax - 1) {
        if (_gameView) _gameView->SetGameCompleteUI();
        return;
    }
    if (GameModel::LevelUnlocked() < GameModel::LevelIndexOld + 1) GameModel::SetLevelUnlocked(GameModel::LevelIndexOld + 1);
    if (GameModel::LevelUnlocked() > GameModel::LevelIndexMax) GameModel::SetLevelUnlocked(GameModel::LevelIndexMax);
    if (_gameView) _gameView->SetGameWinUI();
}

void GameControllerLevels::SetGameOver() {
    if (Lost()) return;
    _action = &GameControllerLevels::GameOverAction;
    Invoke("SetGameOverUI", 1.f);
}

void GameControllerLevels::SetGameOverUI() {
    _gameOverShown = true;
    if (_gameView) _gameView->SetGameOverUI();
}

void GameControllerLevels::OnPauseGame() {
    sf::Time::SetTimeScale(0.f);
    if (_gameView) _gameView->SetUIPause();
}

void GameControllerLevels::OnUnPauseGame() {
    sf::Time::SetTimeScale(1.f);
    // Escape pauses after a death too; resuming then must bring back the game-over panel and its
    // buttons, or the player is left with the HUD of a dead game and nothing to press.
    if (Lost() && _gameOverShown) SetGameOverUI();
    else if (_gameView) _gameView->SetGameUI();
}

void GameControllerLevels::OnRestart() {
    GameModel::ClearEnemiesStats();
    sf::SceneManager::ReloadActiveScene();
}

void GameControllerLevels::OnNextLevel() {
    GameModel::LevelIndex = std::min(GameModel::LevelIndex + 1, GameModel::LevelIndexMax);
    OnRestart();
}

void GameControllerLevels::OnLoadMenu() { sf::SceneManager::LoadScene(MENU_SCENE); }

void GameControllerLevels::OnLoadSurvival() { sf::SceneManager::LoadScene(ARENA_SCENE); }
