// Level mode through the real executable: the bot wins each finished level from a fresh data
// directory, and the win is stored as the next level unlocked; the bot plays the campaign on
// through NEXT LEVEL to the game-complete panel; a level scene started by name opens level mode
// on it; --level is checked like every other argument.

#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;
using sftest::OfType;
using sftest::RunStickfront;

namespace {

constexpr int LAST_LEVEL = 15;

struct BotCase {
    int level;
    int seed;
    int seconds;  // of game time the bot has to win it
};

class LevelBotScenario : public ::testing::TestWithParam<BotCase> {};

TEST_P(LevelBotScenario, TheBotWinsTheLevelAndTheNextOneIsUnlocked) {
    const BotCase& c = GetParam();
    auto r = RunStickfront({"--headless", "--scene", "GameLevels", "--level", std::to_string(c.level), "--bot", "--seed",
                            std::to_string(c.seed), "--seconds", std::to_string(c.seconds), "--quiet"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string win = "SetGameWin  GameModel.LevelIndex=" + std::to_string(c.level) + " , GameModel.LevelIndexMax = 15";
    double wonAt = -1;
    for (auto& l : OfType(r.trace, "log"))
        if (l["line"] == win && wonAt < 0) wonAt = l["t"].get<double>();
    ASSERT_GE(wonAt, 0.0) << "level " << c.level << " not won in " << c.seconds << " s";
    for (auto& e : OfType(r.trace, "event")) EXPECT_NE(e["name"], "OnGameOver") << "the bot died at " << e["t"];

    auto scenes = OfType(r.trace, "scene");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "Level" + std::to_string(c.level));
    EXPECT_EQ(scenes[1]["mode"], "additive");
    // Read back from the store: the fresh directory started at 1.
    auto states = OfType(r.trace, "state");
    EXPECT_EQ(states.front()["model"]["LevelUnlocked"], 1);
    // The last level has no next one to open: its win stores nothing.
    EXPECT_EQ(states.back()["model"]["LevelUnlocked"], c.level < LAST_LEVEL ? c.level + 1 : 1);
    EXPECT_EQ(states.back()["timeScale"], 0.0) << "a won level stays frozen on its panel";
    for (auto& s : states) {
        if (!s.contains("position")) continue;
        for (auto& v : s["position"]) ASSERT_TRUE(std::isfinite(v.get<double>())) << s.dump();
    }
    // The snapshots say what the bot is up to: its mode, and the goal it walks to. A level starts
    // empty-handed, so the first goal it names is a weapon.
    const std::set<std::string> modes = {"idle", "fight", "forage", "wander", "route"};
    const std::set<std::string> kinds = {"npc", "weapon", "health", "button", "finish"};
    const std::set<std::string> steps = {"route", "back", "dodge", "harm"};
    std::vector<std::string> goals;
    for (auto& s : states) {
        if (!s.contains("bot")) continue;
        EXPECT_TRUE(modes.count(s["bot"]["mode"].get<std::string>())) << s["bot"].dump();
        if (s["bot"].contains("step")) EXPECT_TRUE(steps.count(s["bot"]["step"].get<std::string>())) << s["bot"].dump();
        if (!s["bot"].contains("goal")) continue;
        ASSERT_EQ(s["bot"]["goal"].size(), 3u) << s["bot"].dump();
        for (auto& v : s["bot"]["goal"]) ASSERT_TRUE(std::isfinite(v.get<double>())) << s["bot"].dump();
        goals.push_back(s["bot"]["goalKind"].get<std::string>());
        EXPECT_TRUE(kinds.count(goals.back())) << s["bot"].dump();
    }
    ASSERT_FALSE(goals.empty()) << "no snapshot names the bot's goal";
    EXPECT_EQ(goals.front(), "weapon");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBotScenario,
                         ::testing::Values(BotCase{1, 1, 300}, BotCase{1, 7, 300}, BotCase{2, 1, 300},
                                           BotCase{2, 7, 300}, BotCase{3, 1, 300}, BotCase{3, 7, 300},
                                           BotCase{4, 1, 300}, BotCase{4, 7, 300}, BotCase{5, 1, 300},
                                           BotCase{5, 7, 300}, BotCase{6, 1, 300}, BotCase{6, 7, 300}, BotCase{6, 5, 300},
                                           BotCase{6, 3, 300}, BotCase{6, 9, 300},
                                           BotCase{7, 1, 300}, BotCase{7, 3, 300}, BotCase{7, 7, 300},
                                           BotCase{8, 1, 300}, BotCase{8, 7, 300}, BotCase{8, 13, 300},
                                           BotCase{9, 1, 300}, BotCase{9, 7, 300}, BotCase{9, 13, 300},
                                           BotCase{10, 1, 300}, BotCase{10, 7, 300}, BotCase{10, 13, 300},
                                           BotCase{11, 1, 300}, BotCase{11, 7, 300}, BotCase{11, 13, 300},
                                           BotCase{12, 1, 300}, BotCase{12, 3, 300}, BotCase{12, 7, 300},
                                           BotCase{13, 1, 300}, BotCase{13, 3, 300}, BotCase{13, 7, 300},
                                           BotCase{13, 5, 300},
                                           BotCase{14, 1, 300}, BotCase{14, 7, 300}, BotCase{14, 13, 300},
                                           BotCase{15, 1, 300}, BotCase{15, 7, 300}, BotCase{15, 13, 300}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed);
                         });

// The campaign in one run, as a person plays it on: each win's panel answered with NEXT LEVEL,
// up to the last level, whose win shows the game-complete panel. It starts at the first level
// from which every later one is listed: level 1 once all fifteen are. Each seed draws its own
// fights all the way through, so a few of them stand for "any seed".
class CampaignScenario : public ::testing::TestWithParam<int> {};

TEST_P(CampaignScenario, TheBotPlaysTheCampaignOnToTheGameCompletePanel) {
    const std::vector<int> listed = sftest::ListedLevels();
    const std::set<int> have(listed.begin(), listed.end());
    ASSERT_TRUE(have.count(LAST_LEVEL)) << "the last level is not listed";
    int first = LAST_LEVEL;
    while (first > 1 && have.count(first - 1)) --first;
    const int levels = LAST_LEVEL - first + 1;
    auto r = RunStickfront({"--headless", "--scene", "GameLevels", "--level", std::to_string(first), "--bot", "--exec",
                            "bot_nextLevel 1", "--seed", std::to_string(GetParam()), "--seconds",
                            std::to_string(200 * levels), "--quiet"});
    ASSERT_EQ(r.status, 0) << r.output;

    std::vector<std::string> played, expected;
    for (auto& s : OfType(r.trace, "scene"))
        if (s["mode"] == "additive") played.push_back(s["name"].get<std::string>());
    std::vector<int> won, expectedWins;
    const std::regex win("SetGameWin  GameModel.LevelIndex=([0-9]+) , .*");
    for (auto& l : OfType(r.trace, "log")) {
        std::smatch m;
        const std::string line = l["line"].get<std::string>();
        if (std::regex_match(line, m, win)) won.push_back(std::stoi(m[1]));
    }
    for (int level = first; level <= LAST_LEVEL; ++level) {
        expected.push_back("Level" + std::to_string(level));
        expectedWins.push_back(level);
    }
    EXPECT_EQ(played, expected) << "each level once, in order, and nothing after the last";
    EXPECT_EQ(won, expectedWins);
    for (auto& e : OfType(r.trace, "event")) EXPECT_NE(e["name"], "OnGameOver") << "the bot died at " << e["t"];
    auto states = OfType(r.trace, "state");
    EXPECT_EQ(states.front()["model"]["LevelUnlocked"], 1);
    EXPECT_EQ(states.back()["model"]["LevelUnlocked"], LAST_LEVEL);
    EXPECT_EQ(states.back()["timeScale"], 0.0) << "the campaign ends frozen on its panel";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CampaignScenario, ::testing::Values(1, 2, 3, 4, 5, 7, 9, 10, 11),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

TEST(LevelScenario, ALevelSceneByNameOpensLevelModeOnIt) {
    auto r = RunStickfront({"--headless", "--scene", "Level2", "--seconds", "3", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.output;
    auto scenes = OfType(r.trace, "scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0]["name"], "Level2");
    EXPECT_EQ(scenes[1]["name"], "GameLevels");
    EXPECT_EQ(scenes[2]["name"], "Level2");
    EXPECT_EQ(scenes[2]["mode"], "additive");
}

TEST(LevelScenario, ABadLevelNumberIsAOneLineError) {
    for (const char* bad : {"0", "16", "two"}) {
        auto r = RunStickfront({"--headless", "--level", bad, "--seconds", "1"}, false);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.output.find("--level"), std::string::npos) << r.output;
    }
}

}  // namespace
