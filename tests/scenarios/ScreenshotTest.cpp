#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

struct Shot {
    sftest::Image image;
    std::string output;
    int status;
};

Shot Take(const std::string& name, std::vector<std::string> args, int width = 640, int height = 360, std::string dataDir = {}) {
    std::string dir = sftest::FreshDir("shot");
    std::string png = dir + "/" + name + ".png";
    args.insert(args.end(), {"--screenshot", png, "--seed", "4", "--width", std::to_string(width), "--height",
                             std::to_string(height), "--data-dir", dataDir.empty() ? dir + "/data" : dataDir, "--quiet"});
    auto r = sftest::RunStickfrontWindowed(args);
    return {sftest::LoadPng(png), r.output, r.status};
}

std::string Script(const std::string& json) {
    std::string path = sftest::FreshDir("script") + "/input.json";
    std::ofstream(path) << json;
    return path;
}

// Share of pixels in a region whose colour differs clearly between two images.
double Changed(const sftest::Image& a, const sftest::Image& b, int x0, int y0, int x1, int y1) {
    int changed = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &a.rgba[(size_t(y) * size_t(a.width) + size_t(x)) * 4];
            const unsigned char* q = &b.rgba[(size_t(y) * size_t(b.width) + size_t(x)) * 4];
            int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            changed += d > 24;
            ++total;
        }
    return total ? double(changed) / total : 0.0;
}

TEST(Screenshot, TheSandboxRendersRealContent) {
    auto s = Take("sandbox", {"--scene", "Sandbox", "--frames", "30"});
    ASSERT_EQ(s.status, 0) << s.output;
    ASSERT_EQ(s.image.width, 640);
    ASSERT_EQ(s.image.height, 360);
    // Sky above, ground below, objects in between: far from a blank frame.
    EXPECT_GT(s.image.DistinctColours(0, 0, 640, 360), 20);
    auto at = [&](int x, int y) { return &s.image.rgba[(size_t(y) * 640 + size_t(x)) * 4]; };
    EXPECT_GT(at(320, 5)[2], at(320, 5)[1]) << "a blue sky at the top";
    EXPECT_GT(at(320, 350)[1], at(320, 350)[2]) << "green ground at the bottom";
}

// Each moment of the arena and its screens, with and without the interface drawn: the frame
// has real content, and the interface changes the picture where it stands.
TEST(Screenshot, TheArenaAndItsScreensShowTheirInterface) {
    std::string pause = Script(R"([{"t": 1.0, "press": "SurvivalHUD/UIGame/PauseButton"},
                                   {"t": 1.1, "release": "SurvivalHUD/UIGame/PauseButton"}])");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int x0, y0, x1, y1;  // where the interface must show (640 x 360)
        double share;        // of that region, at least
    } cases[] = {
        {"arena", {"--scene", "Survival", "--bot", "--frames", "120"}, 480, 220, 640, 360, 0.05},  // fire button
        {"pause", {"--scene", "Survival", "--script", pause, "--frames", "120"}, 200, 100, 440, 330, 0.05},
        {"select-team", {"--scene", "SelectTeam", "--frames", "30"}, 0, 0, 640, 360, 0.05},
        {"team-victory", {"--scene", "TeamVictory", "--frames", "30"}, 0, 0, 640, 360, 0.015},  // its banner
    };
    for (auto& c : cases) {
        auto with = Take(c.name, c.args);
        auto bare = c.args;
        bare.insert(bare.end(), {"--exec", "ui_draw 0"});
        auto without = Take(std::string(c.name) + "-bare", bare);
        ASSERT_EQ(with.status, 0) << c.name << ": " << with.output;
        ASSERT_EQ(with.image.width, 640) << c.name;
        ASSERT_EQ(without.image.width, 640) << c.name;
        EXPECT_GT(with.image.DistinctColours(0, 0, 640, 360), 20) << c.name << " is nearly blank";
        EXPECT_GT(without.image.DistinctColours(0, 0, 640, 360), 8) << c.name << ": the scene behind is blank";
        EXPECT_GT(Changed(with.image, without.image, c.x0, c.y0, c.x1, c.y1), c.share) << c.name << ": no interface drawn";
    }
}

// Share of pixels in a region that a test accepts.
template <class F> double ShareOf(const sftest::Image& img, int x0, int y0, int x1, int y1, F&& accept) {
    int hits = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            hits += accept(int(p[0]), int(p[1]), int(p[2]));
            ++total;
        }
    return total ? double(hits) / total : 0.0;
}

// The app's own screens in a window: the consent screen a fresh install opens on, the main
// menu, its level list and a house advert, each with what makes it that screen.
TEST(Screenshot, TheConsentScreenMenuLevelListAndHouseAdvertShowTheirContent) {
    // The consent card (1160 x 660 of 1920 x 1080) covers the middle of the screen.
    auto consent = Take("consent", {"--frames", "30"});
    auto consentBare = Take("consent-bare", {"--frames", "30", "--exec", "ui_draw 0"});
    ASSERT_EQ(consent.status, 0) << consent.output;
    ASSERT_EQ(consent.image.width, 640);
    EXPECT_GT(Changed(consent.image, consentBare.image, 140, 110, 500, 320), 0.6) << "no consent card";
    EXPECT_GT(consent.image.DistinctColours(0, 0, 640, 360), 20);

    // The menu: the arena and its stickman behind, the red ARENA button on the right.
    auto menu = Take("menu", {"--scene", "MainMenu", "--frames", "40"});
    auto menuBare = Take("menu-bare", {"--scene", "MainMenu", "--frames", "40", "--exec", "ui_draw 0"});
    ASSERT_EQ(menu.status, 0) << menu.output;
    EXPECT_GT(menuBare.image.DistinctColours(0, 0, 640, 360), 8) << "the scene behind the menu is blank";
    EXPECT_GT(ShareOf(menu.image, 395, 113, 580, 120, [](int r, int g, int b) { return r > g + 80 && r > b + 80; }), 0.8)
        << "no ARENA button";
    EXPECT_GT(ShareOf(menuBare.image, 140, 100, 220, 320, [](int r, int g, int b) { return b > r + 80 && b > g + 50; }), 0.1)
        << "no blue stickman on the left";

    // The level list of a fresh install: level 1's tile is green.
    std::string levels = Script(R"([{"t": 0.3, "press": "MenuUI/Main/Column/Levels"}, {"t": 0.4, "release": "MenuUI/Main/Column/Levels"}])");
    auto list = Take("levels", {"--scene", "MainMenu", "--script", levels, "--frames", "60"});
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_GT(ShareOf(list.image, 92, 96, 162, 168, [](int r, int g, int b) { return g > 200 && r < 90 && b < 90; }), 0.5)
        << "level 1 is not green";
    EXPECT_LT(ShareOf(list.image, 190, 96, 260, 168, [](int r, int g, int b) { return g > 200 && r < 90 && b < 90; }), 0.05)
        << "level 2 is locked, not green";

    // A house advert: consent stored, a shot fired in the arena, then the pause shows it.
    std::string data = sftest::FreshDir("advert-data");
    std::string accept = Script(R"([{"t": 0.2, "press": "StartPolicyUI/Card/Consent"}, {"t": 0.25, "release": "StartPolicyUI/Card/Consent"},
                                    {"t": 0.4, "press": "StartPolicyUI/Card/Accept"}, {"t": 0.45, "release": "StartPolicyUI/Card/Accept"}])");
    auto first = sftest::RunStickfront({"--headless", "--script", accept, "--seconds", "1", "--data-dir", data, "--quiet"}, false);
    ASSERT_EQ(first.status, 0) << first.output;
    std::string play = Script(R"([{"t": 1.0, "press": "MenuUI/Main/Column/Arena"}, {"t": 1.05, "release": "MenuUI/Main/Column/Arena"},
                                  {"t": 2.5, "press": "SurvivalHUD/UIGame/PauseButton"}, {"t": 2.55, "release": "SurvivalHUD/UIGame/PauseButton"}])");
    auto advert = Take("advert", {"--script", play, "--frames", "200"}, 640, 360, data);
    ASSERT_EQ(advert.status, 0) << advert.output;
    // The campaign card: its deep blue over the whole screen and the level grid's green first tile.
    EXPECT_GT(ShareOf(advert.image, 0, 0, 640, 360, [](int r, int g, int b) { return b > 60 && b > r + 30 && g < 110; }), 0.6)
        << "no advert over the screen";
    EXPECT_GT(ShareOf(advert.image, 0, 0, 320, 360, [](int r, int g, int b) { return g > 200 && r < 90 && b < 90; }), 0.005)
        << "no level grid on the card";
}

TEST(Screenshot, TheMomentOfDeathShowsTheBloodScreen) {
    std::string die = Script(R"([{"t": 0.5, "exec": "set Food 0; set Health 0.005"}])");
    auto alive = Take("alive", {"--scene", "Survival", "--frames", "66"});
    auto dead = Take("dead", {"--scene", "Survival", "--script", die, "--frames", "66"});
    ASSERT_EQ(dead.status, 0) << dead.output;
    EXPECT_GT(dead.image.DistinctColours(0, 0, 640, 360), 20);
    // Redder than the same frame of a living player, across the whole screen.
    long red = 0;
    for (size_t i = 0; i < dead.image.rgba.size(); i += 4)
        red += int(dead.image.rgba[i]) - int(alive.image.rgba[i]) - (int(dead.image.rgba[i + 1]) - int(alive.image.rgba[i + 1]));
    EXPECT_GT(red / long(640 * 360), 10);
}

}  // namespace
