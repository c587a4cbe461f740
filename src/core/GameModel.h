#pragma once
// GameModel: the one shared state of the game, alive for the whole run and kept across scene
// loads. It holds the running match (health, food, ammunition, weapon, kills, team scores, match
// clock), the player and the live NPCs, the current mission and its progress, the level-mode
// position and debug switches; it owns the global rules (match start, health and food bounds,
// experience and level, hostility, mission completion) and the eleven events through which the
// gameplay components talk. Its progress values live in the settings store behind properties that
// read and write the store on every access, so every component sees the same value.
//
// Scene objects are held as engine types (Ref<Component>, Ref<GameObject>): this layer knows no
// player or NPC class. Readers cast to their own type with As<T>().

#include "core/GameEnums.h"
#include "core/MissionObjectivesRegistry.h"
#include "core/WeaponsModel.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

#include <map>
#include <limits>
#include <string>
#include <vector>

class GameModel {
public:
    using GameAction = sf::Event<>;
    /// attack: true when the health was lost to an attack, false for starvation or decay.
    using DamageAction = sf::Event<bool>;
    using CollectWeaponAction = sf::Event<WeaponTypes>;

    // ---- match state (initial values are those at app start) ----
    static inline WeaponTypes ActiveWeapon = WeaponTypes::None;
    /// The current mission's objectives (1 or 2); empty until the first StartGame.
    static inline Mission MissionObjectives;
    /// Rounds left in the active weapon.
    static inline float Ammo = 0.f;
    /// The player's StickmanController; absent while the player is a zombie or gone.
    static inline sf::Ref<sf::Component> Player;
    /// The zombie player's controller.
    static inline sf::Ref<sf::Component> PlayerZombie;
    /// NPCs killed by the player in the current life or level attempt.
    static inline int Kills = 0;
    /// The last arena game over stored a new high score.
    static inline bool NewHighScore = false;
    /// The app launch has been marked in this run.
    static inline bool LoggedLaunchApp = false;
    static inline int LevelIndexOld = 0;
    /// Store label of GameVersion; nothing sets it at run time.
    static inline bool IsAmazon = false;
    /// The level-mode level to load, 1 to LevelIndexMax.
    static inline int LevelIndex = 10;
    static constexpr int LevelIndexMax = 15;
    /// Every live NPC (EnemyBase components) of every team. Entries may read null once their
    /// object is destroyed; readers skip those and CleanEnemiesList drops them.
    static inline std::vector<sf::Ref<sf::Component>> EnemiesList;
    static inline bool GodMode = false;
    static inline bool ScreenshotMode = false;
    /// NPC target choice considers the player only while this is true.
    static inline bool NpcsSeePlayer = false;
    static inline std::string VERSION = "v1.06 ";
    /// Running count of NPCs spawned by the arena spawner (goes into their names).
    static inline int EnemyIndex = 0;
    /// 0 zombie, 1 blue, 2 red.
    static inline int PlayerTeam = 1;
    /// The camera object of the team-selection or team-victory screen.
    static inline sf::Ref<sf::GameObject> ActiveCamera;
    static inline int ScoreRed = 0;
    static inline int ScoreBlue = 0;
    /// The scores and clock of the current team match have been set.
    static inline bool RedBlueScoreStartSet = false;
    /// Seconds on the team match's clock; it keeps its start value for the whole match.
    static inline float MatchTimer = 0.f;
    /// Live armed stickman NPCs per team number (10 entries once a team match began).
    static inline std::vector<int> TeamCounts;
    /// Progress of objective 0 and 1 of the current mission (2 entries once a match started).
    static inline std::vector<int> ObjectivesCounters;
    /// The next team match starts from 0 to 0.
    static inline bool NewGame = false;
    /// Scene clock of the player's last kill; drives the zombie player's decay.
    static inline float LastKillTimeByPlayer = 0.f;
    /// A point in front of the player.
    static inline sf::Ref<sf::GameObject> FrontPoint;
    /// The mission number whose objectives are in MissionObjectives; -1: none yet.
    static inline int LastMissionNumber = -1;
    /// Enemy armed stickmen killed by the player in the current team match.
    static inline int StickmenKilled = 0;
    /// Seconds survived in the current life or level attempt.
    static inline float TimeSurvived = 0.f;

    // ---- events ----
    static inline CollectWeaponAction OnCollectWeapon;
    static inline GameAction OnHealthChanged;
    static inline DamageAction OnGetDamage;
    static inline GameAction OnKillEnemy;
    static inline GameAction OnGameOver;
    static inline GameAction OnGameWin;
    static inline GameAction OnKillStickman;
    static inline GameAction OnKillZombie;
    static inline GameAction OnFriendlySpeech;
    static inline GameAction OnCollectCoins;
    static inline GameAction OnCollectFood;

    // ---- persistent progress (settings store, read and written on every access) ----
    static float Xp();
    static void SetXp(float value);
    static int Level();
    static void SetLevel(int value);
    static int MissionNumber();
    static void SetMissionNumber(int value);
    static int LevelUnlocked();
    static void SetLevelUnlocked(int value);
    static int AppLaunchCount();
    static void SetAppLaunchCount(int value);
    /// Longest survival in seconds.
    static float HighScore();
    static void SetHighScore(float value);
    static int Coins();
    static void SetCoins(int value);
    static int ZombiesKilled();
    static void SetZombiesKilled(int value);
    static bool LoggedInstalledApp();
    static void SetLoggedInstalledApp(bool value);
    static bool IsEasyMode();
    static void SetIsEasyMode(bool value);
    static bool DifficultyModeSet();
    static void SetDifficultyModeSet(bool value);

    // ---- rules ----
    /// Resets the per-life state, fetches the mission when its number changed and begins a new
    /// team match when none is under way.
    static void StartGame();

    /// 1 is a full bar; no lower bound.
    static float Health() { return _health; }
    static float Food() { return _food; }
    /// Cut down to 1; no lower bound.
    static void SetFood(float value);
    /// Capped at 1; raises nothing.
    static void AddHealth(float amount);
    static void DecreaseHealthByAttack(float amount);
    static void DecreaseHealthByStarvation(float amount);
    /// Raises nothing, so it alone never ends a life.
    static void DecreaseHealthQuiet(float amount);

    /// Experience for one kill: Xp += r * 0.5 / Level; past 1 it drops to 0 and Level grows.
    static void AddPlayerXp();
    /// value + 1, staying at the largest int: a counter read from the store or set from the
    /// console may already stand there, and it must not wrap round to a negative count.
    static int CountUp(int value) { return value == std::numeric_limits<int>::max() ? value : value + 1; }
    /// +1 to the score of the player's team (blue for team 1, red for team 2, none for zombies).
    static void AddScoreForPlayerTeam();
    static bool IsEnemy(int index, int otherIndex) { return index != otherIndex; }

    static void AddEnemy(sf::Component* enemy);
    static void RemoveEnemy(sf::Component* enemy);
    /// Drops entries whose NPC no longer exists.
    static void CleanEnemiesList();
    static void ClearEnemiesStats();

    /// True when every objective's counter has reached its count; false without a mission.
    static bool CheckMissionComplete();
    /// "Easy" or "Hard".
    static std::string GetDifficultyName();
    /// VERSION followed by the store label.
    static std::string GameVersion();

    // ---- event raisers (each also writes a trace event named after the event) ----
    /// Raises OnCollectWeapon, then (unless the player is a zombie) refills Ammo: the handlers
    /// see the ammunition of the weapon before.
    static void CollectWeaponInvoke(WeaponTypes weaponType);
    static void OnHealthChangedInvoke();
    static void OnGetDamageInvoke(bool attack);
    /// Counts the kill in Kills first, with or without handlers.
    static void OnKillEnemyInvoke();
    static void OnGameOverInvoke();
    static void OnGameWinInvoke();
    static void OnKillStickmanInvoke();
    static void OnKillZombieInvoke();
    static void OnFriendlySpeechInvoke();
    static void OnCollectCoinsInvoke();
    static void OnCollectFoodInvoke();

    // ---- analytics: one line per event in the debug log, sent nowhere ----
    static void LogFlurryEvent(const std::string& eventName);
    /// The same line as LogFlurryEvent; the parameters are not written.
    static void LogFlurryEventParams(const std::string& eventName, const std::map<std::string, std::string>& paramsDict);
    static void LogFlurryTimedEventStart(const std::string& eventName);
    static void LogFlurryTimedEventEnd(const std::string& eventName);

    // ---- run-wide state ----
    /// Puts every static of the game state (this class, the weapon catalogue, the missions and
    /// whatever registered a reset hook) back to its value at app start. The settings store is
    /// not touched.
    static void ResetStaticState();
    /// Other static classes of the game register their own reset here (at static initialisation).
    static void AddResetHook(void (*reset)());

    /// The referenced component as its game type; nullptr when absent or of another type.
    template <class T>
    static T* As(const sf::Ref<sf::Component>& ref) {
        return sf::ComponentCast<T>(ref.Get());
    }

private:
    friend class GameModelConsole;  // the development console sets health directly
    static inline float _health = 0.f;
    static inline float _food = 0.f;
};
