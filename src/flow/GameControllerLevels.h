#pragma once
// GameControllerLevels: runs one attempt at a level of the campaign. At start it resets the game
// model, shows the level HUD, loads the level's own scene ("Level" + number) on top of
// "GameLevels", starts the music and applies the level's lighting style once the level is in.
// Every frame it counts the survival time and wins the level 2 s after its NPC list is found
// empty (once the level has run for 5 s); the finish zone wins it at once. A win freezes the
// scene and unlocks the next level in the store; a death shows the game-over panel a second
// later. Its public operations are the actions of the level HUD's buttons.

#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class ApplyLevelSettings;
class GameUIViewLevels;

class GameControllerLevels : public sf::Component {
    SF_COMPONENT(GameControllerLevels)
public:
    /// The level is won this long after its NPC list is found empty, seconds.
    static constexpr float CLEARED_WIN_DELAY = 2.f;
    /// The empty-list test waits until the level has run this long, seconds.
    static constexpr float CLEARED_GRACE = 5.f;
    static inline const std::string MENU_SCENE = "Menu";
    static inline const std::string ARENA_SCENE = "Survival";

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // HUD button actions.
    void OnPauseGame();
    void OnUnPauseGame();
    void OnRestart();
    void OnNextLevel();
    void OnLoadMenu();
    void OnLoadSurvival();
    /// Handler of GameModel.OnGameWin and the all-cleared rule's delayed call; wins once.
    void SetGameWin();
    /// Handler of GameModel.OnGameOver; loses once.
    void SetGameOver();

    // Delayed calls.
    void ApplySettings();
    void SetGameOverUI();

    bool Playing() const { return _action == &GameControllerLevels::GameAction; }
    bool Won() const { return _action == &GameControllerLevels::GameWinAction; }
    bool Lost() const { return _action == &GameControllerLevels::GameOverAction; }

    sf::Ref<GameUIViewLevels> _gameView;
    sf::TemplateRef _musicPrefab;
    sf::Ref<ApplyLevelSettings> _applyLevelSettings;

private:
    using Routine = void (GameControllerLevels::*)();
    void GameAction();
    void GameOverAction() {}
    void GameWinAction() {}

    /// Null until the start sequence has run.
    Routine _action = nullptr;
    /// The game-over panel has come up: a pause after it resumes to it, not to a dead game.
    bool _gameOverShown = false;
};
