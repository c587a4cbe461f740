// The app around the game as a player starts it: no --scene, a data directory of its own that
// lives from one run to the next.

#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using sftest::OfType;
using sftest::RunStickfront;

std::string Script(const std::string& json) {
    std::string path = sftest::FreshDir("app-script") + "/input.json";
    std::ofstream(path) << json;
    return path;
}

std::vector<std::string> Scenes(const sftest::RunResult& r) {
    std::vector<std::string> out;
    for (auto& s : OfType(r.trace, "scene")) out.push_back(s["name"]);
    return out;
}

std::vector<std::string> Logged(const sftest::RunResult& r, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& l : OfType(r.trace, "log"))
        if (l["line"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(l["line"]);
    return out;
}

TEST(AppScenario, AFreshInstallAcceptsTheConsentOnceAndLaterRunsGoStraightToTheMenu) {
    const std::string data = sftest::FreshDir("app-data");
    // The first run ticks the box and accepts; the console shows the switches before and after.
    std::string accept = Script(R"([{"t": 0.1, "exec": "analytics; ads"},
        {"t": 0.3, "press": "StartPolicyUI/Card/Consent"}, {"t": 0.35, "release": "StartPolicyUI/Card/Consent"},
        {"t": 0.5, "press": "StartPolicyUI/Card/Accept"}, {"t": 0.55, "release": "StartPolicyUI/Card/Accept"},
        {"t": 1.5, "exec": "analytics; ads"}])");
    auto first = RunStickfront({"--headless", "--seconds", "2", "--script", accept, "--data-dir", data, "--quiet"});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(Scenes(first), (std::vector<std::string>{"Privacy", "MainMenu"}));
    EXPECT_EQ(Logged(first, "> analytics: "),
              (std::vector<std::string>{
                  "> analytics: initialise on start-up off, enabled off, performance reporting off, limit user tracking on, device statistics off",
                  // In the menu its own privacy component switched analytics off again, as every start does.
                  "> analytics: initialise on start-up off, enabled off, performance reporting off, limit user tracking on, device statistics off"}));
    auto ads = Logged(first, "> ads: ");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0], "> ads: not initialised, user consent withheld") << "nothing about adverts before consent";
    EXPECT_NE(ads[1].find("> ads: initialised, interstitial "), std::string::npos) << ads[1];
    EXPECT_NE(ads[1].find(" ready"), std::string::npos) << ads[1];

    // Later runs pass the consent screen in their first frame and count themselves.
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        auto later = RunStickfront({"--headless", "--seconds", "1", "--data-dir", data, "--quiet"});
        ASSERT_EQ(later.status, 0) << later.output;
        auto scenes = OfType(later.trace, "scene");
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_EQ(scenes[1]["name"], "MainMenu");
        EXPECT_EQ(scenes[1]["frame"], 1);
        auto counted = Logged(later, "AskForReviewUI LaunchCounter=");
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted[0].rfind("AskForReviewUI LaunchCounter=" + std::to_string(run - 1) + ", System.DateTime.Now.Day =", 0), 0u)
            << counted[0];
    }
}

}  // namespace

namespace {

// No mouse: a pad gets through the consent screen, the keyboard through the menu into level 1.
TEST(AppScenario, APadAndTheKeyboardAloneGetFromTheConsentScreenIntoALevel) {
    auto pad = [](double t, const char* button) {
        return "{\"t\": " + std::to_string(t) + ", \"padButton\": \"" + button + "\", \"down\": true}, {\"t\": " +
               std::to_string(t + 0.05) + ", \"padButton\": \"" + button + "\", \"down\": false},";
    };
    auto key = [](double t, const char* k) {
        return "{\"t\": " + std::to_string(t) + ", \"windowKey\": \"" + k + "\", \"down\": true}, {\"t\": " +
               std::to_string(t + 0.05) + ", \"windowKey\": \"" + k + "\", \"down\": false},";
    };
    // The first d-pad push lands on the consent box (nearest the middle), A ticks it, down goes
    // to ACCEPT AND PLAY and A accepts. In the menu the first arrow lands on LEVELS; in the list
    // of a fresh install the first arrow lands on level 1, the one open tile.
    std::string script = std::string("[") + "{\"t\": 0.2, \"pad\": \"attach\"}," + pad(0.4, "dpdown") + pad(0.6, "a") +
                         pad(0.8, "dpdown") + pad(1.0, "a") + key(1.6, "Down") + key(1.8, "Return") + key(2.3, "Down") +
                         key(2.5, "Return") + "{\"t\": 4.0, \"exec\": \"quit\"}]";
    // Fixed frames: on a busy machine a measured frame can outlast a 0.05 s press, and the pad's
    // button would then go down and up between two reads of the pad.
    auto r = sftest::RunStickfrontWindowedTraced(
        {"--width", "640", "--height", "360", "--fps", "60", "--seconds", "6", "--quiet", "--script", Script(script)});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Scenes(r), (std::vector<std::string>{"Privacy", "MainMenu", "GameLevels", "Level1"}));
}

}  // namespace
