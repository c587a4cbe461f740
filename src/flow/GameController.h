#pragma once
// GameController: runs a match in the arena. At start it creates the player for the chosen
// team, starts the game model, the NPC spawner and the music and places the player; every frame
// it runs hunger (or a zombie's decay), the survival clock and the automatic team points, and
// listens for Escape. Kills and pickups lead to a delayed mission check that ends the team match
// on the victory screen; the player's death stores the high score and reloads the arena. Its
// public operations are the actions of the arena HUD's buttons.
//
// The NPC spawner is reached through its object and started by registered method name, so an
// arena without one runs all the same.

#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GameUIView;
class PlayerSpawnPositions;

class GameController : public sf::Component {
    SF_COMPONENT(GameController)
public:
    void Reflect(sf::Reflector& r) override;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // HUD button actions.
    void OnPauseGame();
    void OnUnPauseGame();
    void OnRestart();
    void OnLoadMenu();
    void OnLoadLevels();
    void OnSpeechFriendly();
    /// Handler of GameModel.OnGameOver: the game-over sequence, once per life.
    void SetGameOver();

    // Delayed calls.
    void LateCheckObjectiveCompletion();
    void TryAddStartWeapon();
    void NpcsSeeYou();
    void LateShowAd();
    void SetGameOverUI();

    /// True while the match of this life runs (the player is alive).
    bool Playing() const { return _action == &GameController::GameAction; }

private:
    using Routine = void (GameController::*)();

    /// Adds (or removes) the handlers of the model's game-over and deed events.
    void Listen(bool on);
    void GameAction();
    void GameOverAction() {}
    void CheckObjectivesCompletion();
    void NextTeamAddScore();

    Routine _action = &GameController::GameOverAction;
    sf::Ref<GameUIView> _gameView;
    /// The object carrying the arena's EnemySpawner; empty in an arena without NPCs.
    sf::Ref<sf::GameObject> _enemySpawner;
    sf::TemplateRef _musicPrefab;
    sf::Ref<sf::GameObject> _player;
    sf::Ref<PlayerSpawnPositions> _playerPositions;
    /// Seconds left until the next automatic team point.
    float _addTeamScoreTimer = 0.f;
    /// The victory screen has been asked for; it loads at the end of the frame.
    bool _victoryRequested = false;
};
