/*
 * Holds the game's static state and the rules that change it. Lasting progress is not cached here:
 * its getters read SettingsStoreX and its setters write it, while health, ammo, scores and the
 * enemy list live in static members that StartGame prepares for play. The Invoke methods write a
 * trace line and raise the matching event, some of them also updating a counter or the ammo.
 * ResetStaticState puts the members back to their defaults and drops the event handlers, so
 * subscribers have to register again afterwards.
 */
#include "core/GameModel.h"

#include "core/SettingsStoreX.h"
#include "platform/log/Log.h"
#include "platform/time/Random.h"
#include "platform/trace/Trace.h"

#include <algorithm>

namespace {

// These strings are the keys of saved values: changing one orphans what players have stored, and
// the getter falls back to its default.
constexpr const char* XP = "XP";
constexpr const char* LEVEL = "LEVEL";
constexpr const char* MISSION = "MISSION";
constexpr const char* LEVEL_UNLOCKED = "LEVEL_UNLOCKED";
constexpr const char* APP_LAUNCH_COUNT = "APP_LAUNCH_COUNT";
constexpr const char* HIGH_SCORE = "HIGH_SCORE";
constexpr const char* COINS = "COINS";
constexpr const char* ZOMBIES_KILLED = "ZOMBIES_KILLED";
constexpr const char* LOGGED_INSTALLED_APP = "LOGGED_INSTALLED_APP";
constexpr const char* EASY_MODE = "EASY_MODE";
constexpr const char* DIFFICULTY_MODE_SET = "DIFFICULTY_MODE_SET";

// The list is a local static, built on first use, so a hook may be added during another file's
// static initialisation.
std::vector<void (*)()>& ResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

// Every event is also a trace line, written before the handlers run so that the events they
// raise in turn follow it.
void RaiseTraced(const char* name, GameModel::GameAction& event) {
    sf::Trace::Event(name);
    event.Raise();
}

// With hard mode and the default VERSION, an event "X" gives "v1.06  ( Hard ) X".
std::string AnalyticsTail(const std::string& eventName) {
    // VERSION ends in a space, so the line shows two spaces before the parenthesis.
    return GameModel::VERSION + " ( " + GameModel::GetDifficultyName() + " ) " + eventName;
}

}  // namespace

// ---- persistent progress ----

float GameModel::Xp() { return SettingsStoreX::GetFloat(XP, 0.f); }
void GameModel::SetXp(float value) { SettingsStoreX::SetFloat(XP, value); }
int GameModel::Level() { return SettingsStoreX::GetInt(LEVEL, 1); }
void GameModel::SetLevel(int value) { SettingsStoreX::SetInt(LEVEL, value); }
int GameModel::MissionNumber() { return SettingsStoreX::GetInt(MISSION, 0); }
void GameModel::SetMissionNumber(int value) { SettingsStoreX::SetInt(MISSION, value); }
int GameModel::LevelUnlocked() { return SettingsStoreX::GetInt(LEVEL_UNLOCKED, 1); }
void GameModel::SetLevelUnlocked(int value) { SettingsStoreX::SetInt(LEVEL_UNLOCKED, value); }
int GameModel::AppLaunchCount() { return SettingsStoreX::GetInt(APP_LAUNCH_COUNT, 1); }
void GameModel::SetAppLaunchCount(int value) { SettingsStoreX::SetInt(APP_LAUNCH_COUNT, value); }
float GameModel::HighScore() { return SettingsStoreX::GetFloat(HIGH_SCORE, 0.f); }
void GameModel::SetHighScore(float value) { SettingsStoreX::SetFloat(HIGH_SCORE, value); }
int GameModel::Coins() { return SettingsStoreX::GetInt(COINS, 0); }
void GameModel::SetCoins(int value) { SettingsStoreX::SetInt(COINS, value); }
int GameModel::ZombiesKilled() { return SettingsStoreX::GetInt(ZOMBIES_KILLED, 0); }
void GameModel::SetZombiesKilled(int value) { SettingsStoreX::SetInt(ZOMBIES_KILLED, value); }
bool GameModel::LoggedInstalledApp() { return SettingsStoreX::GetBool(LOGGED_INSTALLED_APP); }
void GameModel::SetLoggedInstalledApp(bool value) { SettingsStoreX::SetBool(LOGGED_INSTALLED_APP, value); }
bool GameModel::IsEasyMode() { return SettingsStoreX::GetBool(EASY_MODE); }
void GameModel::SetIsEasyMode(bool value) { SettingsStoreX::SetBool(EASY_MODE, value); }
bool GameModel::DifficultyModeSet() { return SettingsStoreX::GetBool(DIFFICULTY_MODE_SET); }
void GameModel::SetDifficultyModeSet(bool value) { SettingsStoreX::SetBool(DIFFICULTY_MODE_SET, value); }

// ---- rules ----

void GameModel::StartGame() {
    ActiveWeapon = WeaponTypes::None;
    // Set directly, so no health event is raised; whoever shows health has to be told separately.
    _health = 1.f;
    SetFood(1.f);
    TimeSurvived = 0.f;
    Kills = 0;
    NewHighScore = false;

    EnemiesList.clear();
    LastKillTimeByPlayer = 0.f;
    // Two counters, both at zero. CheckMissionComplete treats an objective without a counter as
    // unmet.
    ObjectivesCounters.assign(2, 0);

    // A replayed mission keeps its (possibly random) objectives; only its progress restarts.
    int missionNumber = MissionNumber();
    // -1 means no mission has been fetched since the last reset. Starting mission 3 twice keeps
    // its objectives; moving on to 4 fetches new ones.
    if (LastMissionNumber == -1 || LastMissionNumber != missionNumber)
        MissionObjectives = MissionObjectivesRegistry::GetCurrentMission(missionNumber);
    LastMissionNumber = missionNumber;

    // NewGame is looked at only past this return, so its zeroing of the scores also needs
    // RedBlueScoreStartSet to be false.
    if (RedBlueScoreStartSet) return;  // the team match goes on with its scores and clock

    // The player joins a match already under way; after a victory NewGame zeroes the scores.
    ScoreRed = sf::Random::Range(3, 16);
    ScoreBlue = sf::Random::Range(3, 16);
    MatchTimer = float(sf::Random::Range(403, 839));
    RedBlueScoreStartSet = true;
    TeamCounts.assign(10, 0);

    // Kills is already zero by now, but StickmenKilled is not touched by an ordinary start and
    // carries over until this branch or a full reset.
    if (NewGame) {
        ScoreRed = 0;
        ScoreBlue = 0;
        Kills = 0;
        StickmenKilled = 0;
        NewGame = false;
    }
}

// Only the top is clamped: 1.3 becomes 1, but a negative value is kept as it is.
void GameModel::SetFood(float value) { _food = std::min(value, 1.f); }
void GameModel::AddHealth(float amount) { _health = std::min(_health + amount, 1.f); }

void GameModel::DecreaseHealthByAttack(float amount) {
    // There is no floor at 0: 0.1 less 0.3 leaves -0.2. The subtraction comes first so that
    // handlers see the new health.
    _health -= amount;
    OnGetDamageInvoke(true);
}

void GameModel::DecreaseHealthByStarvation(float amount) {
    _health -= amount;
    OnGetDamageInvoke(false);
}

// Unlike the two above, this raises no OnGetDamage, so its handlers do not react.
void GameModel::DecreaseHealthQuiet(float amount) { _health -= amount; }

void GameModel::AddPlayerXp() {
    float xp = Xp();
    float r = sf::Random::Value();
    // A damaged store may hold a level of 0 or less; dividing by it would leave Xp infinite or
    // NaN for good, so such a level counts as 1 here (the stored level is left as it is).
    int level = std::max(Level(), 1);
    // The gain shrinks with the level: a draw of 0.8 at level 5 adds 0.8 * 0.5 / 5 = 0.08.
    SetXp(xp + r * 0.5f / float(level));
    // Anything above 1 is dropped, not carried into the next level: 1.1 goes to 0.
    if (Xp() > 1.f) {
        SetXp(0.f);
        SetLevel(CountUp(Level()));
    }
}

void GameModel::AddScoreForPlayerTeam() {
    // Team 1 is blue and team 2 red; with any other value, such as the zombie player's 0, neither
    // score moves.
    if (PlayerTeam == 1) ScoreBlue = CountUp(ScoreBlue);
    else if (PlayerTeam == 2) ScoreRed = CountUp(ScoreRed);
}

// Duplicates are not checked: an enemy added twice has two entries, and RemoveEnemy takes out just
// the first.
void GameModel::AddEnemy(sf::Component* enemy) { EnemiesList.emplace_back(enemy); }

void GameModel::RemoveEnemy(sf::Component* enemy) {
    auto it = std::find_if(EnemiesList.begin(), EnemiesList.end(), [enemy](const auto& e) { return e == enemy; });
    if (it != EnemiesList.end()) EnemiesList.erase(it);
}

void GameModel::CleanEnemiesList() {
    // Drops the entries whose reference no longer leads to an object.
    std::erase_if(EnemiesList, [](const auto& e) { return !e; });
}

void GameModel::ClearEnemiesStats() { EnemiesList.clear(); }

bool GameModel::CheckMissionComplete() {
    // Without this test an empty list would pass the loop below and count as a completed mission.
    if (MissionObjectives.empty()) return false;
    // Every objective must reach its count: with targets 5 and 3, counters of 5 and 2 are not
    // enough.
    for (size_t i = 0; i < MissionObjectives.size(); ++i)
        if (i >= ObjectivesCounters.size() || ObjectivesCounters[i] < MissionObjectives[i].Count) return false;
    return true;
}

std::string GameModel::GetDifficultyName() { return IsEasyMode() ? "Easy" : "Hard"; }
// The store name is appended directly, relying on the space that ends VERSION: "v1.06 GooglePlay".
std::string GameModel::GameVersion() { return VERSION + (IsAmazon ? "Amazon" : "GooglePlay"); }

// ---- event raisers ----

void GameModel::CollectWeaponInvoke(WeaponTypes weaponType) {
    sf::Trace::Event("OnCollectWeapon", {{"weaponType", sf::EnumToString(weaponType)}});
    // Handlers run before the ammo is set below, so they still see the previous weapon's amount.
    OnCollectWeapon.Raise(weaponType);
    if (PlayerTeam == 0) return;  // the zombie player has no ammunition
    WeaponsModel::Init();
    // Ammo is replaced, not added to, and a weapon missing from the table gets 0.
    auto it = WeaponsModel::WeaponsMaxAmmoDict.find(weaponType);
    Ammo = it == WeaponsModel::WeaponsMaxAmmoDict.end() ? 0.f : float(it->second);
}

void GameModel::OnHealthChangedInvoke() { RaiseTraced("OnHealthChanged", OnHealthChanged); }

void GameModel::OnGetDamageInvoke(bool attack) {
    sf::Trace::Event("OnGetDamage", {{"attack", attack}});
    OnGetDamage.Raise(attack);
}

void GameModel::OnKillEnemyInvoke() {
    // Counted before the event is raised, so handlers read the new total.
    Kills = CountUp(Kills);
    RaiseTraced("OnKillEnemy", OnKillEnemy);
}

// The raisers from here on change no counter themselves; totals such as StickmenKilled or Coins
// are left to callers and handlers.
void GameModel::OnGameOverInvoke() { RaiseTraced("OnGameOver", OnGameOver); }
void GameModel::OnGameWinInvoke() { RaiseTraced("OnGameWin", OnGameWin); }
void GameModel::OnKillStickmanInvoke() { RaiseTraced("OnKillStickman", OnKillStickman); }
void GameModel::OnKillZombieInvoke() { RaiseTraced("OnKillZombie", OnKillZombie); }
void GameModel::OnFriendlySpeechInvoke() { RaiseTraced("OnFriendlySpeech", OnFriendlySpeech); }
void GameModel::OnCollectCoinsInvoke() { RaiseTraced("OnCollectCoins", OnCollectCoins); }
void GameModel::OnCollectFoodInvoke() { RaiseTraced("OnCollectFood", OnCollectFood); }

// ---- analytics ----

void GameModel::LogFlurryEvent(const std::string& eventName) { sf::Log::Info("Log event = " + AnalyticsTail(eventName)); }

// The parameters are ignored: only the event name reaches the log.
void GameModel::LogFlurryEventParams(const std::string& eventName, const std::map<std::string, std::string>&) {
    LogFlurryEvent(eventName);
}

void GameModel::LogFlurryTimedEventStart(const std::string& eventName) {
    sf::Log::Info("Log event start= " + AnalyticsTail(eventName));
}

void GameModel::LogFlurryTimedEventEnd(const std::string& eventName) {
    sf::Log::Info("Log event end = " + AnalyticsTail(eventName));
}

// ---- run-wide state ----

void GameModel::ResetStaticState() {
    ActiveWeapon = WeaponTypes::None;
    MissionObjectives.clear();
    // Health and food go to 0 here, not to 1, so StartGame has to run before play.
    _health = 0.f;
    _food = 0.f;
    Ammo = 0.f;
    Player = {};
    PlayerZombie = {};
    Kills = 0;
    NewHighScore = false;
    LoggedLaunchApp = false;
    LevelIndexOld = 0;
    IsAmazon = false;
    LevelIndex = 10;
    EnemiesList.clear();
    GodMode = false;
    ScreenshotMode = false;
    NpcsSeePlayer = false;
    VERSION = "v1.06 ";
    EnemyIndex = 0;
    PlayerTeam = 1;
    ActiveCamera = {};
    ScoreRed = 0;
    ScoreBlue = 0;
    RedBlueScoreStartSet = false;
    MatchTimer = 0.f;
    TeamCounts.clear();
    ObjectivesCounters.clear();
    NewGame = false;
    LastKillTimeByPlayer = 0.f;
    FrontPoint = {};
    LastMissionNumber = -1;
    StickmenKilled = 0;
    TimeSurvived = 0.f;

    for (auto* e : {&OnHealthChanged, &OnKillEnemy, &OnGameOver, &OnGameWin, &OnKillStickman, &OnKillZombie,
                    &OnFriendlySpeech, &OnCollectCoins, &OnCollectFood})
        e->Clear();
    // These two carry an argument and so have different types, which keeps them out of the array
    // above.
    OnGetDamage.Clear();
    OnCollectWeapon.Clear();

    WeaponsModel::ResetStaticState();
    MissionObjectivesRegistry::ResetStaticState();
    // Hooks run last, in the order they were added, and find this class already reset. The list is
    // kept, so they run again at each later reset.
    for (auto* reset : ResetHooks()) reset();
}

// Adding the same function twice makes it run twice per reset.
void GameModel::AddResetHook(void (*reset)()) { ResetHooks().push_back(reset); }
