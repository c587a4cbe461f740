/*
 * Exposes the shared game state by name to trace snapshots and to two console commands. Two
 * tables, built on first use, pair a name with a function that reads the value as JSON and, for
 * writable values, one that parses console words and assigns the result. Snapshots walk the first
 * table only, while the commands look a name up in both. No value is cached here, so a read shows
 * the model as it stands at that moment. Installing comes first and also clears an earlier
 * installation; uninstalling drops the provider and both commands.
 */
#include "core/GameModelConsole.h"

#include "core/GameModel.h"
#include "platform/console/Console.h"
#include "platform/scene/Transform.h"
#include "platform/trace/Trace.h"

#include <functional>
#include <type_traits>

using nlohmann::json;

namespace {

// One named value of the model: how to read it as JSON and, unless read-only, how to set it from
// console words. `traced` values go into every state snapshot.
struct ModelEntry {
    std::string name;
    bool traced = true;
    std::function<json()> get;
    /// Empty string on success, else what was wrong. Null for read-only values.
    std::function<std::string(const std::vector<std::string>&)> set;
};

// The text completes the sentence begun in Setter, so it must read well after "takes". The last
// branch serves WeaponTypes, and another enum used with Field would get the weapon wording too.
template <class T> const char* Expected() {
    if constexpr (std::is_same_v<T, bool>) return "true or false";
    else if constexpr (std::is_same_v<T, int>) return "a whole number";
    else if constexpr (std::is_same_v<T, float>) return "a number";
    else return "a weapon name (None, Pistol1, ..., M16) or its number";
}

// Returns false for text that does not fit T; callers must then ignore out.
template <class T> bool Parse(const std::string& s, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (s == "true" || s == "1") { out = true; return true; }
        if (s == "false" || s == "0") { out = false; return true; }
        return false;
    } else if constexpr (std::is_same_v<T, int>) {
        return sf::Console::ParseInt(s, out);
    } else if constexpr (std::is_same_v<T, float>) {
        return sf::Console::ParseFloat(s, out);
    } else {
        // Names are tried before numbers. A number must lie between 0 and the value of M16, so -1
        // is refused before the cast can produce a weapon outside that range.
        if (sf::EnumFromString(s, out)) return true;
        int n;
        if (!sf::Console::ParseInt(s, n) || n < 0 || n > int(WeaponTypes::M16)) return false;
        out = static_cast<T>(n);
        return true;
    }
}

// Enums go out by name, which keeps snapshots readable and gives text that Parse accepts back.
template <class T> json ToJson(const T& v) {
    if constexpr (std::is_enum_v<T>) return sf::EnumToString(v);
    else return v;
}

// Reads one value of type T from the words and hands it to `assign`.
template <class T> std::function<std::string(const std::vector<std::string>&)> Setter(std::function<void(T)> assign) {
    return [assign](const std::vector<std::string>& words) -> std::string {
        T v{};
        // Exactly one word is accepted, and it is parsed into a local first, so bad input leaves
        // the model untouched. For example, "set Kills 2 3" fails with "Kills takes a whole
        // number, not '2 3'".
        if (words.size() != 1 || !Parse(words[0], v)) {
            std::string given;
            for (auto& w : words) given += (given.empty() ? "" : " ") + w;
            return std::string("takes ") + Expected<T>() + ", not '" + given + "'";
        }
        assign(v);
        return {};
    };
}

// Both lambdas keep a reference to the field, so it must outlive the tables; the static members of
// GameModel do. Assignment is direct, with no range check: a negative Kills is accepted.
template <class T> ModelEntry Field(const char* name, T& field) {
    return {name, true, [&field] { return ToJson(field); }, Setter<T>([&field](T v) { field = v; })};
}

// Goes through the accessor pair instead of a variable, so the setter's own rules still apply:
// "set Food 3" ends with Food at 1.
template <class T> ModelEntry Property(const char* name, T (*get)(), void (*set)(T), bool traced = true) {
    return {name, traced, [get] { return ToJson(get()); }, Setter<T>(set)};
}

json MissionJson() {
    // Null tells a reader that no mission has been fetched yet, as opposed to a list of
    // objectives.
    if (GameModel::MissionObjectives.empty()) return nullptr;
    json a = json::array();
    for (auto& o : GameModel::MissionObjectives)
        a.push_back({{"ObjectiveType", sf::EnumToString(o.ObjectiveType)},
                     {"DinosaurType", sf::EnumToString(o.DinosaurType)},
                     {"Count", o.Count}});
    return a;
}

json CountersJson() {
    if (GameModel::ObjectivesCounters.empty()) return nullptr;
    return GameModel::ObjectivesCounters;
}

// Both words are parsed before anything is assigned, so one bad number changes neither counter.
// The whole vector is replaced, which also gives it its two entries when no match has started.
std::string SetCounters(const std::vector<std::string>& words) {
    int a, b;
    if (words.size() != 2 || !sf::Console::ParseInt(words[0], a) || !sf::Console::ParseInt(words[1], b))
        return "takes two whole numbers (objective 0 and objective 1)";
    GameModel::ObjectivesCounters = {a, b};
    return {};
}

const std::vector<ModelEntry>& Entries() {
    using G = GameModel;
    // Built once, on the first call. The order here is the order in which the names are listed.
    // Health needs its own setter because the model has no public one, and EnemiesCount counts
    // list entries, including those whose NPC is already destroyed.
    static const std::vector<ModelEntry> entries = {
        {"Health", true, [] { return json(G::Health()); },
         Setter<float>([](float v) { GameModelConsole::SetHealth(v); })},
        Property<float>("Food", &G::Food, &G::SetFood),
        Field("Ammo", G::Ammo),
        Field("ActiveWeapon", G::ActiveWeapon),
        Field("Kills", G::Kills),
        Field("StickmenKilled", G::StickmenKilled),
        Field("TimeSurvived", G::TimeSurvived),
        Field("ScoreRed", G::ScoreRed),
        Field("ScoreBlue", G::ScoreBlue),
        Field("MatchTimer", G::MatchTimer),
        Property<int>("MissionNumber", &G::MissionNumber, &G::SetMissionNumber),
        {"MissionObjectives", true, MissionJson, nullptr},
        {"ObjectivesCounters", true, CountersJson, SetCounters},
        Field("PlayerTeam", G::PlayerTeam),
        Property<float>("Xp", &G::Xp, &G::SetXp),
        Property<int>("Level", &G::Level, &G::SetLevel),
        Property<float>("HighScore", &G::HighScore, &G::SetHighScore),
        Property<int>("Coins", &G::Coins, &G::SetCoins),
        Property<int>("ZombiesKilled", &G::ZombiesKilled, &G::SetZombiesKilled),
        Property<int>("LevelUnlocked", &G::LevelUnlocked, &G::SetLevelUnlocked),
        Property<bool>("IsEasyMode", &G::IsEasyMode, &G::SetIsEasyMode),
        {"EnemiesCount", true, [] { return json(G::EnemiesList.size()); }, nullptr},
        // Development switches and the rest of the progress: reachable, but not in every snapshot.
        Property<int>("AppLaunchCount", &G::AppLaunchCount, &G::SetAppLaunchCount, false),
        Property<bool>("LoggedInstalledApp", &G::LoggedInstalledApp, &G::SetLoggedInstalledApp, false),
        Property<bool>("DifficultyModeSet", &G::DifficultyModeSet, &G::SetDifficultyModeSet, false),
    };
    return entries;
}

// Switches a test or a developer flips; kept out of the snapshots, whose fields never change meaning.
const std::vector<ModelEntry>& Switches() {
    using G = GameModel;
    static const std::vector<ModelEntry> switches = [] {
        std::vector<ModelEntry> s = {Field("GodMode", G::GodMode), Field("ScreenshotMode", G::ScreenshotMode),
                                     Field("NpcsSeePlayer", G::NpcsSeePlayer), Field("NewGame", G::NewGame),
                                     Field("RedBlueScoreStartSet", G::RedBlueScoreStartSet),
                                     Field("LevelIndex", G::LevelIndex), Field("LastMissionNumber", G::LastMissionNumber)};
        // Field marks its entries as traced, so the flag is turned off here for the whole list.
        for (auto& e : s) e.traced = false;
        return s;
    }();
    return switches;
}

// Matches the exact name, case included. The returned pointer leads into a static const vector
// that is never resized, so it stays valid after the call; null means the name is unknown.
const ModelEntry* Find(const std::string& name) {
    for (auto* list : {&Entries(), &Switches()})
        for (auto& e : *list)
            if (e.name == name) return &e;
    return nullptr;
}

std::string Show(const ModelEntry& e) {
    json v = e.get();
    // Strings are printed bare because dump would put quotes round them: "ActiveWeapon = None",
    // but "Kills = 3".
    return e.name + " = " + (v.is_string() ? v.get<std::string>() : v.dump());
}

std::string UnknownName(const std::string& name) {
    return "no game model value named '" + name + "' (get lists them)";
}

// Handle of the registered state provider; 0 stands for none.
int g_provider = 0;

}  // namespace

// Writes the private field that only a friend of GameModel can reach, which is why this is a class
// member and not a table lambda. The cap at 1 does not apply and no event is raised.
void GameModelConsole::SetHealth(float value) { GameModel::_health = value; }

std::vector<std::string> GameModelConsole::Names() {
    std::vector<std::string> names;
    for (auto* list : {&Entries(), &Switches()})
        for (auto& e : *list) names.push_back(e.name);
    return names;
}

void GameModelConsole::FillState(json& state) {
    json& model = state["model"];
    // Keys already present in an existing "model" object are kept unless an entry has the same
    // name; anything that is not an object is replaced.
    if (!model.is_object()) model = json::object();
    for (auto& e : Entries())
        if (e.traced) model[e.name] = e.get();
    // The stickman player takes precedence over the zombie one. With neither present, or with a
    // component that has no object, "position" is not written.
    sf::Component* player = GameModel::Player ? GameModel::Player.Get() : GameModel::PlayerZombie.Get();
    if (player && player->gameObject()) {
        glm::vec3 p = player->transform().Position();
        state["position"] = json::array({p.x, p.y, p.z});
    }
}

void GameModelConsole::Install() {
    // Without this, a second Install would overwrite the handle of the first provider, which could
    // then no longer be removed.
    Uninstall();
    g_provider = sf::Trace::AddStateProvider(&GameModelConsole::FillState);

    sf::Console::Register("get <name>", "shows a game model value; without a name lists the names",
                          [](const std::vector<std::string>& args) {
                              if (args.empty()) {
                                  std::string out = "Game model values:";
                                  for (auto& n : Names()) out += " " + n;
                                  return sf::ConsoleResult::Ok(out);
                              }
                              if (args.size() != 1) return sf::ConsoleResult::Fail("Usage: get <name>");
                              const ModelEntry* e = Find(args[0]);
                              if (!e) return sf::ConsoleResult::Fail(UnknownName(args[0]));
                              return sf::ConsoleResult::Ok(Show(*e));
                          });
    sf::Console::Register("set <name> <value>", "sets a game model value (get lists the names)",
                          [](const std::vector<std::string>& args) {
                              if (args.size() < 2) return sf::ConsoleResult::Fail("Usage: set <name> <value>");
                              const ModelEntry* e = Find(args[0]);
                              if (!e) return sf::ConsoleResult::Fail(UnknownName(args[0]));
                              // Must come before the call below, since calling an empty
                              // std::function throws.
                              if (!e->set) return sf::ConsoleResult::Fail(e->name + " is read-only");
                              // Passes on all words after the name, so "set ObjectivesCounters 3
                              // 0" hands over "3" and "0"; the setter decides how many it takes.
                              std::string err = e->set({args.begin() + 1, args.end()});
                              if (!err.empty()) return sf::ConsoleResult::Fail(e->name + " " + err);
                              // Reads the value back, so the reply shows what the model kept, not
                              // what was typed.
                              return sf::ConsoleResult::Ok(Show(*e));
                          });
}

void GameModelConsole::Uninstall() {
    // The check lets this run before any Install, as Install itself does on its first call.
    if (g_provider) sf::Trace::RemoveStateProvider(g_provider);
    g_provider = 0;
    sf::Console::Unregister("get");
    sf::Console::Unregister("set");
}
