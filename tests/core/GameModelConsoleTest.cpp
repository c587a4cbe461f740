/*
 * Checks the console and trace side of the game model: the values a snapshot carries, the answers
 * and refusals of the set and get commands, and the list of enemies. Each test runs on a fresh
 * engine, a reset model and a store of its own, with the model's console installed on top. Marker
 * components take the place of the player and the enemies. Where a test destroys an object it
 * steps one frame before looking, because only then is the object gone.
 */
#include "CoreFixture.h"

#include "core/GameModel.h"
#include "core/GameModelConsole.h"
#include "platform/console/Console.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/trace/Trace.h"

#include <set>
#include <string>

namespace {

// Stands in for a player controller or an NPC: the model only sees components.
class ModelTestMarker : public sf::Component {
    SF_COMPONENT(ModelTestMarker)
};
SF_REGISTER_COMPONENT(ModelTestMarker);

class GameModelConsoleTest : public sftest::CoreEngineTest {
protected:
    // The base goes first, so the engine, the reset model and the store are in place before the
    // console is installed; TearDown undoes this in the opposite order.
    void SetUp() override {
        CoreEngineTest::SetUp();
        GameModelConsole::Install();
    }
    void TearDown() override {
        GameModelConsole::Uninstall();
        CoreEngineTest::TearDown();
    }
    ModelTestMarker* Make(const std::string& name) { return sf::SceneManager::CreateGameObject(name)->AddComponent<ModelTestMarker>(); }
};

TEST_F(GameModelConsoleTest, SnapshotCarriesTheModelUnderItsOwnNames) {
    GameModel::SetMissionNumber(3);
    // StartGame sets the objectives for the mission number, so the number comes before it. It also
    // puts the weapon back to None and the counters to zero, so those two are set after it.
    GameModel::StartGame();
    GameModel::ActiveWeapon = WeaponTypes::Ak47;
    GameModel::ObjectivesCounters = {2, 0};
    GameModel::AddEnemy(Make("Enemy1"));
    GameModel::SetIsEasyMode(true);

    nlohmann::json s = sf::Trace::Snapshot();
    const nlohmann::json& m = s["model"];
    std::set<std::string> keys;
    for (auto& [k, v] : m.items()) keys.insert(k);
    const std::set<std::string> expected = {
        "Health", "Food", "Ammo", "ActiveWeapon", "Kills", "StickmenKilled", "TimeSurvived", "ScoreRed",
        "ScoreBlue", "MatchTimer", "MissionNumber", "MissionObjectives", "ObjectivesCounters", "PlayerTeam",
        "Xp", "Level", "HighScore", "Coins", "ZombiesKilled", "LevelUnlocked", "IsEasyMode", "EnemiesCount"};
    // Comparing whole sets catches a missing name as well as an extra one. A value added to the
    // snapshot has to be added to the list above too.
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(m["ActiveWeapon"], "Ak47");
    EXPECT_EQ(m["Health"], 1.0);
    EXPECT_EQ(m["MissionNumber"], 3);
    EXPECT_EQ(m["MissionObjectives"],
              nlohmann::json::parse(R"([{"ObjectiveType":"CollectFood","DinosaurType":"None","Count":6}])"));
    EXPECT_EQ(m["ObjectivesCounters"], nlohmann::json::parse("[2, 0]"));
    EXPECT_EQ(m["IsEasyMode"], true);
    EXPECT_EQ(m["EnemiesCount"], 1);
    EXPECT_EQ(m["Level"], 1);
    EXPECT_FALSE(s.contains("position")) << "no player yet";

    ModelTestMarker* player = Make("Player");
    player->transform().SetPosition({1.f, 2.f, 3.f});
    GameModel::Player = player;
    // The snapshot looks at GameModel::Player on each call, so the position appears as soon as the
    // player is assigned. The floats match the whole numbers in the text because nlohmann::json
    // compares numbers by value.
    EXPECT_EQ(sf::Trace::Snapshot()["position"], nlohmann::json::parse("[1, 2, 3]"));
    sf::SceneManager::Destroy(player->gameObject());
    // The step carries out the destruction. After it the Player reference reads as null, although
    // nobody cleared it, and the position leaves the snapshot.
    Frames(1);
    EXPECT_FALSE(GameModel::Player);
    EXPECT_FALSE(sf::Trace::Snapshot().contains("position"));
}

TEST_F(GameModelConsoleTest, SetAndGetCheckNamesAndTypes) {
    struct Case {
        const char* command;
        bool ok;
        const char* answer;  // the whole answer, or a part of a refusal
    };
    // The rows run in order on one model, so their order matters: "get Kills" answers with the 5
    // set in the row before it, and the checks after the loop see what the last successful row for
    // each value left.
    const Case cases[] = {
        {"set Kills 5", true, "Kills = 5"},
        {"get Kills", true, "Kills = 5"},
        {"set Kills five", false, "Kills takes a whole number, not 'five'"},
        {"set Kills 1.5", false, "whole number"},
        {"set Food 1.5", true, "Food = 1.0"},  // through the model's rule
        {"set Health -0.5", true, "Health = -0.5"},
        {"set ActiveWeapon M16", true, "ActiveWeapon = M16"},
        {"set ActiveWeapon 5", true, "ActiveWeapon = Shotgun"},
        {"set ActiveWeapon Laser", false, "weapon name"},
        {"set ActiveWeapon 9", false, "weapon name"},
        {"set IsEasyMode true", true, "IsEasyMode = true"},
        {"set IsEasyMode yes", false, "true or false"},
        {"set Coins 12", true, "Coins = 12"},
        {"set ObjectivesCounters 4 1", true, "ObjectivesCounters = [4,1]"},
        {"set ObjectivesCounters 4", false, "two whole numbers"},
        {"set EnemiesCount 3", false, "EnemiesCount is read-only"},
        {"set MissionObjectives 1", false, "read-only"},
        {"set Nope 1", false, "no game model value named 'Nope'"},
        {"get Nope", false, "no game model value named 'Nope'"},
        {"set Kills", false, "Usage: set <name> <value>"},
        {"set GodMode true", true, "GodMode = true"},
        {"get Level", true, "Level = 1"},
    };
    for (const auto& c : cases) {
        sf::ConsoleResult r = sf::Console::Run(c.command);
        EXPECT_EQ(r.ok, c.ok) << c.command << ": " << r.text;
        if (c.ok) EXPECT_EQ(r.text, c.answer) << c.command;
        else EXPECT_NE(r.text.find(c.answer), std::string::npos) << c.command << ": " << r.text;
    }
    // The properties went to the store, the fields to the model.
    EXPECT_EQ(temp->store->GetInt("EASY_MODE", 0), 1);
    // Coins and the easy mode are read from the store itself, the latter as 1 for true, to show
    // that the commands went through the model's setters.
    EXPECT_EQ(temp->store->GetInt("COINS", 0), 12);
    // Shotgun comes from the row that set 5. The rows with Laser and 9 came later and were
    // refused, so this also shows that a refusal leaves the old value alone.
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Shotgun);
    EXPECT_TRUE(GameModel::GodMode);
    EXPECT_FLOAT_EQ(GameModel::Food(), 1.f);
}

TEST_F(GameModelConsoleTest, EnemiesListDropsOnlyWhatIsGone) {
    ModelTestMarker* a = Make("A");
    ModelTestMarker* b = Make("B");
    ModelTestMarker* outsider = Make("C");
    GameModel::AddEnemy(a);
    GameModel::AddEnemy(b);
    GameModel::RemoveEnemy(outsider);  // not listed: nothing changes
    ASSERT_EQ(GameModel::EnemiesList.size(), 2u);

    sf::SceneManager::Destroy(a->gameObject());
    Frames(1);
    ASSERT_EQ(GameModel::EnemiesList.size(), 2u) << "a destroyed NPC stays listed until the list is cleaned";
    // The list holds references that turn null when their object goes. The slot of A is still
    // there at index 0, so code that walks the list must expect null entries until
    // CleanEnemiesList has run.
    EXPECT_FALSE(GameModel::EnemiesList[0]);
    GameModel::CleanEnemiesList();
    ASSERT_EQ(GameModel::EnemiesList.size(), 1u);
    EXPECT_EQ(GameModel::As<ModelTestMarker>(GameModel::EnemiesList[0]), b);

    GameModel::RemoveEnemy(b);
    EXPECT_TRUE(GameModel::EnemiesList.empty());
    // Puts a live enemy into the list again; without it the last check would pass merely because
    // RemoveEnemy had already emptied the list.
    GameModel::AddEnemy(outsider);
    GameModel::ClearEnemiesStats();
    EXPECT_TRUE(GameModel::EnemiesList.empty());
}

}  // namespace
