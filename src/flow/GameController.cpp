/*
 * Runs one arena match from spawn to scene reload. Start creates the player, does the
 * per-installation and per-launch bookkeeping, resets the shared GameModel and queues the delayed
 * steps. From then on Update calls whatever `_action` points at: GameAction while the match runs,
 * GameOverAction once SetGameOver has swapped it. Deeds reach the controller as GameModel events
 * and lead, after a delay, to a mission check that may load the victory scene. Pausing is
 * expressed through the engine's time scale, which Update also reads to tell what the escape key
 * means.
 */
#include "flow/GameController.h"

#include "core/GameModel.h"
#include "flow/PlayerSpawnPositions.h"
#include "player/StickmanController.h"
#include "services/AnalyticsIntegration.h"
#include "services/InterstitialIntegration.h"
#include "services/PrivacyPolicy.h"
#include "ui/GameUIView.h"
#include "ui/MainMenuController.h"
#include "world/GameFactory.h"

#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/gui/UiBinding.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(GameController);

namespace {

// A null object gives null, so callers need to test only the result.
sf::Component* ComponentOf(sf::GameObject* go, const char* typeName) {
    return go ? sf::UiBinding::FindComponent(*go, typeName) : nullptr;
}

}  // namespace

// The delayed calls in this file name their methods by the strings registered here, so renaming
// one means changing both places.
void GameController::Reflect(sf::Reflector& r) {
    r.Field("_gameView", _gameView);
    r.Field("_enemySpawner", _enemySpawner);
    r.Field("_musicPrefab", _musicPrefab);
    r.Field("_playerPositions", _playerPositions);
    r.Field("_addTeamScoreTimer", _addTeamScoreTimer);
    r.Method("OnPauseGame", &GameController::OnPauseGame);
    r.Method("OnUnPauseGame", &GameController::OnUnPauseGame);
    r.Method("OnRestart", &GameController::OnRestart);
    r.Method("OnLoadMenu", &GameController::OnLoadMenu);
    r.Method("OnLoadLevels", &GameController::OnLoadLevels);
    r.Method("OnSpeechFriendly", &GameController::OnSpeechFriendly);
    r.Method("SetGameOver", &GameController::SetGameOver);
    r.Method("LateCheckObjectiveCompletion", &GameController::LateCheckObjectiveCompletion);
    r.Method("TryAddStartWeapon", &GameController::TryAddStartWeapon);
    r.Method("NpcsSeeYou", &GameController::NpcsSeeYou);
    r.Method("LateShowAd", &GameController::LateShowAd);
    r.Method("SetGameOverUI", &GameController::SetGameOverUI);
}

void GameController::OnEnable() { Listen(true); }

void GameController::OnDisable() { Listen(false); }

// Adding and removing go through the same list of links, so the two cannot drift apart. The events
// are static and outlive this component, hence the removal on disable.
void GameController::Listen(bool on) {
    auto link = [this, on](GameModel::GameAction& event, void (GameController::*handler)()) {
        if (on)
            event.Add(this, handler);
        else
            event.Remove(this, handler);
    };
    link(GameModel::OnGameOver, &GameController::SetGameOver);
    for (auto* deed : {&GameModel::OnCollectCoins, &GameModel::OnCollectFood, &GameModel::OnKillEnemy, &GameModel::OnKillStickman})
        link(*deed, &GameController::CheckObjectivesCompletion);
}

void GameController::Start() {
    AnalyticsIntegration::Init();

    const std::string playerTemplate = GameModel::PlayerTeam != 0 ? "Game/Stickman" : "Game/StickmanZombie";
    _player.Reset(GameFactory::CreateFromTemplate(playerTemplate, glm::vec3(0.f)));
    // An arena without its player cannot be played: end the run rather than run one empty.
    if (!_player) sf::Device::QuitWithError("the player (" + playerTemplate + ") could not be created; the log says why");

    if (!GameModel::DifficultyModeSet()) {
        // Decided once per installation; the store keeps it.
        GameModel::SetIsEasyMode(sf::Random::Value() <= 0.5f);
        GameModel::SetDifficultyModeSet(true);
        GameModel::LogFlurryEvent("Set Difficulty = " + GameModel::GetDifficultyName());
    }
    if (!GameModel::LoggedInstalledApp()) {
        GameModel::LogFlurryEvent("Installed App");
        GameModel::SetLoggedInstalledApp(true);
    }
    // The flag is static and so outlives the scene: a restart, which runs Start again, does not
    // log the launch a second time.
    if (!GameModel::LoggedLaunchApp) {
        GameModel::LogFlurryEvent("LaunchApp");
        GameModel::LogFlurryEventParams("LaunchAppCount = ",
                                        {{"LaunchAppCount", std::to_string(GameModel::AppLaunchCount())}});
        GameModel::LoggedLaunchApp = true;
    }
    GameModel::SetAppLaunchCount(GameModel::CountUp(GameModel::AppLaunchCount()));

    GameModel::LogFlurryEvent("StartGame");
    GameModel::LogFlurryTimedEventStart("GameProgress");

    // Restarting from the pause screen reloads the scene with the time scale still at 0; without
    // this line the new match would begin frozen.
    sf::Time::SetTimeScale(1.f);
    sf::AudioListener::SetVolume(0.5f);

    GameModel::StartGame();
    _action = &GameController::GameAction;
    if (_gameView) _gameView->SetGameUI();

    // Null entries are skipped. With no usable point the player stays where it was created, but
    // still gets a random heading.
    if (sf::GameObject* player = _player.Get(); player && _playerPositions) {
        std::vector<sf::GameObject*> points;
        for (auto& p : _playerPositions->Positions)
            if (p) points.push_back(p.Get());
        if (!points.empty()) {
            sf::GameObject* point = points[size_t(sf::Random::Range(0, int(points.size()) - 1))];
            player->transform().SetPosition(point->transform().Position());
        }
        player->transform().Rotate(glm::vec3(0.f, float(sf::Random::Range(0, 359)), 0.f));
    }

    // The new object is named "Music" so that this same lookup finds it next time; if it is still
    // there when Start runs again, no second one is made.
    if (!sf::GameObject::Find("Music") && !_musicPrefab.Empty())
        if (sf::GameObject* music = sf::SceneManager::Instantiate(_musicPrefab)) music->SetName("Music");

    // A spawner switched off (by the console's nospawn) stays quiet.
    if (sf::Component* spawner = ComponentOf(_enemySpawner.Get(), "EnemySpawner"); spawner && spawner->Enabled())
        spawner->CallMethod("StartSpawn");

    Invoke("TryAddStartWeapon", 0.1f);
    // The flag is static and may still be true from the last match, so it is cleared here; the
    // player then has four seconds before NpcsSeeYou may set it.
    GameModel::NpcsSeePlayer = false;
    Invoke("NpcsSeeYou", 4.f);
}

void GameController::Update() {
    // The first press pauses; a press while the time scale is already 0 quits the application.
    if (sf::GuiSystem::EscapeForScreen()) {
        if (sf::Time::TimeScale() != 0.f)
            OnPauseGame();
        else
            sf::Device::Quit();
    }
    (this->*_action)();
    // This stands outside `_action`, so the team scores keep moving after game over too.
    _addTeamScoreTimer -= sf::Time::DeltaTime();
    if (_addTeamScoreTimer < 0.f) NextTeamAddScore();
}

void GameController::GameAction() {
    const float dt = sf::Time::DeltaTime();
    GameModel::TimeSurvived += dt;

    if (GameModel::PlayerTeam >= 1) {
        // At this rate food falls from 1 to 0.01 in 110 seconds (0.99 / 0.009); below that, health
        // starts to drain as well.
        GameModel::SetFood(GameModel::Food() - 0.009f * dt);
        if (GameModel::Food() < 0.01f) GameModel::DecreaseHealthByStarvation(0.01f * dt);
    } else if (sf::Time::SceneTime() > GameModel::LastKillTimeByPlayer + 3.f) {
        // The drain starts three seconds after the player's last kill, and each new kill stops it
        // again for as long. From full health of 1, it takes 70 seconds to reach 0.3.
        const float amount = 0.01f * dt;
        // Above 0.3 a zombie wastes away silently; below it every frame hurts and can kill.
        if (GameModel::Health() > 0.3f)
            GameModel::DecreaseHealthQuiet(amount);
        else
            GameModel::DecreaseHealthByStarvation(amount);
    }

    if (_gameView) _gameView->UpdateTimeSurvived();
}

// The timer is refilled before the scene time is looked at, so a call in the first two seconds
// scores nothing but still sets up the next one.
void GameController::NextTeamAddScore() {
    _addTeamScoreTimer = float(sf::Random::Range(7, 49));
    if (sf::Time::SceneTime() > 2.0) {
        if (sf::Random::Value() > 0.5f)
            GameModel::ScoreRed = GameModel::CountUp(GameModel::ScoreRed);
        else
            GameModel::ScoreBlue = GameModel::CountUp(GameModel::ScoreBlue);
    }
}

// Each deed queues its own check, so several may be pending at once; one that finds the mission
// unfinished does nothing.
void GameController::CheckObjectivesCompletion() { Invoke("LateCheckObjectiveCompletion", float(sf::Random::Range(1, 3))); }

// The flag keeps the result of the load, so a load that reports failure leaves it clear and a
// later check can try again.
void GameController::LateCheckObjectiveCompletion() {
    // Deeds close together may bring several checks into one frame; the screen loads once.
    if (Playing() && !_victoryRequested && GameModel::CheckMissionComplete())
        _victoryRequested = sf::SceneManager::LoadScene("TeamVictory");
}

void GameController::TryAddStartWeapon() {
    // A zombie player has no StickmanController and gets nothing here.
    if (StickmanController* player = StickmanController::Instance.Get(); player && GameModel::Player) player->TryAddStartWeapon();
}

void GameController::NpcsSeeYou() {
    // Development runs keep the NPCs blind to the player, to look around in peace.
    if (!sf::Device::IsDevelopmentRun()) GameModel::NpcsSeePlayer = true;
}

// The test on `_action` lets only the first call through; a repeat would log the end twice and
// queue a second advert and reload.
void GameController::SetGameOver() {
    if (_action == &GameController::GameOverAction) return;
    _action = &GameController::GameOverAction;
    GameModel::LogFlurryEvent("GameOverAction");
    GameModel::LogFlurryTimedEventEnd("GameProgress");
    if (_gameView) _gameView->DisableUI();
    // Only a strictly longer time is a record; equalling the old one changes nothing.
    if (GameModel::TimeSurvived > GameModel::HighScore()) {
        GameModel::SetHighScore(GameModel::TimeSurvived);
        GameModel::NewHighScore = true;
    }
    if (sf::Component* spawner = ComponentOf(_enemySpawner.Get(), "EnemySpawner")) spawner->SetEnabled(false);
    // The advert comes first, 0.3 seconds ahead of the scene reload.
    Invoke("LateShowAd", 0.7f);
    Invoke("SetGameOverUI", 1.f);
}

void GameController::LateShowAd() { InterstitialIntegration::ShowInterstial(); }

// Shows no screen of its own: it reloads the active scene, which ends this match.
void GameController::SetGameOverUI() { sf::SceneManager::ReloadActiveScene(); }

void GameController::OnPauseGame() {
    InterstitialIntegration::ShowInterstial();
    sf::Time::SetTimeScale(0.f);
    if (_gameView) _gameView->SetUIPause();
    if (PrivacyPolicy* privacy = PrivacyPolicy::Instance.Get()) privacy->OpenPolicyBannerGUI();
}

void GameController::OnUnPauseGame() {
    sf::Time::SetTimeScale(1.f);
    if (_gameView) _gameView->SetGameUI();
}

void GameController::OnRestart() {
    GameModel::LogFlurryEvent("OnRestart");
    GameModel::ClearEnemiesStats();
    sf::SceneManager::ReloadActiveScene();
}

void GameController::OnLoadMenu() {
    GameModel::LogFlurryEvent("OnLoadMenu");
    sf::SceneManager::LoadScene("SelectTeam");
}

void GameController::OnLoadLevels() {
    GameModel::LogFlurryEvent("OnLoadLevels");
    // Set before the load, as a static that carries the request over to the next scene.
    MainMenuController::LoadLevelMenuOnStart = true;
    sf::SceneManager::LoadScene("Menu");
}

void GameController::OnSpeechFriendly() {
    sf::Log::Info("OnSpeechFriendly");
    GameModel::OnFriendlySpeechInvoke();
    if (_gameView) _gameView->SetFriendlySpeech();
}
