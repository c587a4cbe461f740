// The arena played headless through the executable, as users and tools run it.

#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;
using sftest::OfType;
using sftest::RunStickfront;

/// The first state snapshot for which the test holds, or null.
const json* FirstState(const std::vector<json>& states, const std::function<bool(const json&)>& test) {
    for (auto& s : states)
        if (test(s)) return &s;
    return nullptr;
}

std::string WriteScript(const std::string& tag, const json& entries) {
    std::string path = sftest::FreshDir(tag) + "/script.json";
    std::ofstream(path) << entries.dump();
    return path;
}

TEST(ArenaScenario, AnUnfedPlayerStarvesOnScheduleWithoutAttacks) {
    auto r = RunStickfront({"--headless", "--scene", "Game", "--seconds", "125", "--seed", "1", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.output;
    auto scenes = OfType(r.trace, "scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0]["name"], "Survival") << "\"Game\" is the arena";

    auto states = OfType(r.trace, "state");
    std::erase_if(states, [](const json& s) { return s["frame"] == 0; });  // the load, before the start
    // Food drains 0.009 a second from a full bar: 0.01 is reached at 110 s.
    const json* hungry = FirstState(states, [](const json& s) { return s["model"]["Food"].get<float>() < 0.01f; });
    ASSERT_NE(hungry, nullptr);
    EXPECT_NEAR((*hungry)["clock"].get<double>(), 110.5, 0.6);
    for (auto& s : states)
        if (s["clock"].get<double>() < 109.9) EXPECT_FLOAT_EQ(s["model"]["Health"].get<float>(), 1.f) << s.dump();
    // Then health falls 0.01 a second.
    EXPECT_NEAR(states.back()["model"]["Health"].get<float>(), 1.f - 0.01f * 15.f, 0.005f);

    auto damage = OfType(r.trace, "event");
    std::erase_if(damage, [](const json& e) { return e["name"] != "OnGetDamage"; });
    ASSERT_FALSE(damage.empty());
    EXPECT_NEAR(damage.front()["clock"].get<double>(), 110.0, 0.05);
    EXPECT_NEAR(double(damage.size()), 15.0 * 60.0, 5.0) << "starvation hurts on every frame";
    for (auto& e : damage) ASSERT_EQ(e["attack"], false) << e.dump();
}

TEST(ArenaScenario, EscapePausesWithAnAdvertRequestAndEscapeAgainQuits) {
    std::string script = WriteScript("arena-escape", json::array({{{"t", 5.0}, {"tap", "Escape"}}, {{"t", 8.0}, {"tap", "Escape"}}}));
    auto r = RunStickfront({"--headless", "--scene", "Survival", "--seconds", "30", "--seed", "3", "--quiet",
                            "--script", script});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("summary: 480 frames"), std::string::npos) << "the second Escape ends the run\n" << r.output;

    auto states = OfType(r.trace, "state");
    const json* paused = FirstState(states, [](const json& s) { return s["timeScale"].get<float>() == 0.f; });
    ASSERT_NE(paused, nullptr);
    EXPECT_NEAR((*paused)["t"].get<double>(), 5.0, 0.05);
    const float food = (*paused)["model"]["Food"].get<float>();
    EXPECT_EQ(states.back()["model"]["Food"].get<float>(), food) << "a paused match stands still";

    bool requested = false;
    for (auto& l : OfType(r.trace, "log"))
        requested = requested || (l["line"] == "InterstitialIntegration ShowInterstial" && l["t"].get<double>() >= 5.0);
    EXPECT_TRUE(requested);
}

TEST(ArenaScenario, TheBotPlaysTenMinutesWithASaneTrace) {
    auto r = RunStickfront({"--headless", "--scene", "Survival", "--seconds", "600", "--bot", "--seed", "1", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("600.00 s simulated"), std::string::npos) << r.output;
    auto states = OfType(r.trace, "state");
    ASSERT_GE(states.size(), 600u);
    for (auto& s : states) {
        const json& m = s["model"];
        for (const char* f : {"Health", "Food", "Ammo", "TimeSurvived", "MatchTimer", "Xp"})
            ASSERT_TRUE(std::isfinite(m[f].get<double>())) << f << " in " << s.dump();
        ASSERT_GE(m["Kills"].get<int>(), 0);
        ASSERT_GE(m["ScoreRed"].get<int>(), 0);
        ASSERT_GE(m["ScoreBlue"].get<int>(), 0);
        ASSERT_TRUE(m["Food"].get<double>() <= 1.0 && m["Health"].get<double>() <= 1.0) << s.dump();
        if (s.contains("position"))
            for (auto& c : s["position"]) ASSERT_TRUE(std::isfinite(c.get<double>())) << s.dump();
    }
    // The team race moves on by itself.
    EXPECT_GT(states.back()["model"]["ScoreRed"].get<int>() + states.back()["model"]["ScoreBlue"].get<int>(),
              states.front()["model"]["ScoreRed"].get<int>() + states.front()["model"]["ScoreBlue"].get<int>());
}

}  // namespace
