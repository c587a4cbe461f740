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

TEST(ArenaScenario, AnUnfedPlayerStarvesOnScheduleDiesAndTheArenaReloads) {
    auto r = RunStickfront({"--headless", "--scene", "Game", "--seconds", "215", "--seed", "1", "--quiet", "--exec", "nospawn"});
    ASSERT_EQ(r.status, 0) << r.output;
    auto scenes = OfType(r.trace, "scene");
    ASSERT_EQ(scenes.size(), 2u) << "the first start and one reload";
    EXPECT_EQ(scenes[0]["name"], "Survival") << "\"Game\" is the arena";

    auto states = OfType(r.trace, "state");
    std::erase_if(states, [](const json& s) { return s["frame"] == 0 || s["t"].get<double>() > 200.0; });
    // Food drains 0.009 a second from a full bar: 0.01 is reached at 110 s.
    const json* hungry = FirstState(states, [](const json& s) { return s["model"]["Food"].get<float>() < 0.01f; });
    ASSERT_NE(hungry, nullptr);
    EXPECT_NEAR((*hungry)["clock"].get<double>(), 110.5, 0.6);
    for (auto& s : states) {
        // Then health falls 0.01 a second.
        const double t = s["clock"].get<double>();
        const float expected = t < 110.0 ? 1.f : float(1.0 - 0.01 * (t - 110.0));
        ASSERT_NEAR(s["model"]["Health"].get<float>(), expected, 0.005f) << s.dump();
    }

    std::vector<json> damage, over;
    for (auto& e : OfType(r.trace, "event")) {
        if (e["name"] == "OnGetDamage") damage.push_back(e);
        if (e["name"] == "OnGameOver") over.push_back(e);
    }
    ASSERT_FALSE(damage.empty());
    EXPECT_NEAR(damage.front()["clock"].get<double>(), 110.0, 0.05);
    for (auto& e : damage) ASSERT_EQ(e["attack"], false) << e.dump();
    // Below 0 about 100 s after the food ran out; the arena reloads 1 s after the death.
    ASSERT_EQ(over.size(), 1u);
    EXPECT_NEAR(over[0]["t"].get<double>(), 210.0, 0.1);
    EXPECT_NEAR(double(damage.size()), 100.0 * 60.0, 5.0) << "starvation hurts on every frame";
    EXPECT_NEAR(scenes[1]["t"].get<double>() - over[0]["t"].get<double>(), 1.0, 0.02);
    EXPECT_NEAR(OfType(r.trace, "state").back()["model"]["HighScore"].get<double>(), 210.0, 0.1);
}

TEST(ArenaScenario, ADeathStoresTheHighScoreOnlyWhenBeaten) {
    struct Case {
        float stored;
        float expected;
    } cases[] = {{500.f, 500.f}, {100.f, 210.f}};
    for (const Case& c : cases) {
        auto r = RunStickfront({"--headless", "--scene", "Survival", "--seconds", "212", "--seed", "2", "--quiet",
                                "--exec", "nospawn; set HighScore " + std::to_string(int(c.stored))});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NEAR(OfType(r.trace, "state").back()["model"]["HighScore"].get<double>(), c.expected, 0.1) << c.stored;
    }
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

TEST(ArenaScenario, TheBotPlaysTenMinutesThroughTheControlsWithASaneTrace) {
    // Practice targets on the roads, within sight of every player start; no NPCs, so the bot
    // meets only the targets and the arena's pickups.
    auto r = RunStickfront({"--headless", "--scene", "Survival", "--seconds", "600", "--bot", "--seed", "1", "--quiet",
                            "--exec", "nospawn; spawn Game/PracticeDummy 100 0 0; spawn Game/PracticeDummy -100 0 0; "
                                      "spawn Game/PracticeDummy 0 0 100; spawn Game/PracticeDummy 0 0 -100"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("600.00 s simulated"), std::string::npos) << r.output;
    auto states = OfType(r.trace, "state");
    ASSERT_GE(states.size(), 600u);
    for (auto& s : states) {
        const json& m = s["model"];
        for (const char* f : {"Health", "Food", "Ammo", "TimeSurvived", "MatchTimer", "Xp"})
            ASSERT_TRUE(std::isfinite(m[f].get<double>())) << f << " in " << s.dump();
        // A weapon shot dry falls back to the pistol, which needs no rounds.
        if (m["Ammo"].get<double>() < 0.0) { ASSERT_EQ(m["ActiveWeapon"].get<std::string>().rfind("Pistol", 0), 0u) << s.dump(); }
        ASSERT_GE(m["ScoreRed"].get<int>(), 0);
        ASSERT_GE(m["ScoreBlue"].get<int>(), 0);
        ASSERT_TRUE(m["Food"].get<double>() <= 1.0 && m["Health"].get<double>() <= 1.0) << s.dump();
        if (s.contains("position")) {
            for (auto& c : s["position"]) ASSERT_TRUE(std::isfinite(c.get<double>())) << s.dump();
        }
    }

    // It finds the targets and hits them with the HUD's fire button.
    int hitReports = 0;
    for (auto& l : OfType(r.trace, "log")) hitReports += l["line"].get<std::string>().rfind("PracticeDummy", 0) == 0;
    EXPECT_GT(hitReports, 0);
    // Targets that never die keep the bot from its food for long, so lives end in hunger; each
    // death reloads the arena 1 s later.
    std::vector<double> deaths;
    for (auto& e : OfType(r.trace, "event"))
        if (e["name"] == "OnGameOver") deaths.push_back(e["t"].get<double>());
    auto scenes = OfType(r.trace, "scene");
    ASSERT_GE(deaths.size(), 1u);
    ASSERT_EQ(scenes.size(), deaths.size() + 1) << "one reload per death";
    for (size_t i = 0; i < deaths.size(); ++i) {
        EXPECT_EQ(scenes[i + 1]["name"], "Survival");
        EXPECT_NEAR(scenes[i + 1]["t"].get<double>() - deaths[i], 1.0, 0.02);
    }
    // The team race moves on by itself.
    EXPECT_GT(states.back()["model"]["ScoreRed"].get<int>() + states.back()["model"]["ScoreBlue"].get<int>(),
              states[1]["model"]["ScoreRed"].get<int>() + states[1]["model"]["ScoreBlue"].get<int>());
}

TEST(ArenaScenario, TeamFromTheCommandLine) {
    struct Case {
        const char* team;
        int status;
        int expected;  // PlayerTeam in the trace
    } cases[] = {{"2", 0, 2}, {"0", 0, 0}, {"3", 2, -1}, {"red", 2, -1}};
    for (const Case& c : cases) {
        auto r = RunStickfront({"--headless", "--scene", "Survival", "--seconds", "1", "--team", c.team, "--quiet"});
        ASSERT_EQ(r.status, c.status) << c.team << "\n" << r.output;
        if (c.status != 0) {
            EXPECT_NE(r.output.find("error: --team"), std::string::npos) << r.output;
            continue;
        }
        EXPECT_EQ(OfType(r.trace, "state").back()["model"]["PlayerTeam"], c.expected);
    }
}

}  // namespace
