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

Shot Take(const std::string& name, std::vector<std::string> args, int width = 640, int height = 360) {
    std::string dir = sftest::FreshDir("shot");
    std::string png = dir + "/" + name + ".png";
    args.insert(args.end(), {"--screenshot", png, "--seed", "4", "--width", std::to_string(width), "--height",
                             std::to_string(height), "--data-dir", dir + "/data", "--quiet"});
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
