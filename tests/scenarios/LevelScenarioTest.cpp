// Level mode through the real executable: the bot wins each finished level from a fresh data
// directory, and the win is stored as the next level unlocked; a level scene started by name
// opens level mode on it; --level is checked like every other argument.

#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using nlohmann::json;
using sftest::OfType;
using sftest::RunStickfront;

namespace {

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
    EXPECT_EQ(states.back()["model"]["LevelUnlocked"], c.level + 1);
    EXPECT_EQ(states.back()["timeScale"], 0.0) << "a won level stays frozen on its panel";
    for (auto& s : states) {
        if (!s.contains("position")) continue;
        for (auto& v : s["position"]) ASSERT_TRUE(std::isfinite(v.get<double>())) << s.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBotScenario,
                         ::testing::Values(BotCase{1, 1, 300}, BotCase{1, 7, 300}, BotCase{2, 1, 300},
                                           BotCase{2, 7, 300}, BotCase{3, 1, 300}, BotCase{3, 7, 300},
                                           BotCase{4, 1, 300}, BotCase{4, 7, 300}, BotCase{5, 1, 300},
                                           BotCase{5, 7, 300}, BotCase{6, 1, 300}, BotCase{6, 7, 300}, BotCase{6, 5, 300},
                                           BotCase{7, 1, 300}, BotCase{7, 3, 300}, BotCase{7, 7, 300},
                                           BotCase{8, 1, 300}, BotCase{8, 7, 300}, BotCase{8, 13, 300},
                                           BotCase{9, 1, 300}, BotCase{9, 7, 300}, BotCase{9, 13, 300},
                                           BotCase{10, 1, 300}, BotCase{10, 7, 300}, BotCase{10, 13, 300},
                                           BotCase{11, 1, 300}, BotCase{11, 7, 300}, BotCase{11, 13, 300},
                                           BotCase{12, 1, 300}, BotCase{12, 3, 300}, BotCase{12, 7, 300},
                                           BotCase{13, 1, 300}, BotCase{13, 3, 300}, BotCase{13, 7, 300}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed);
                         });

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
