#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>

namespace {

TEST(Screenshot, TheSandboxRendersRealContent) {
    std::string dir = sftest::FreshDir("shot");
    std::string png = dir + "/sandbox.png";
    auto r = sftest::RunStickfrontWindowed({"--scene", "Sandbox", "--screenshot", png, "--frames", "30", "--seed", "4",
                                            "--width", "640", "--height", "360", "--data-dir", dir + "/data", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.output;
    auto img = sftest::LoadPng(png);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    // Sky above, ground below, objects in between: far from a blank frame.
    EXPECT_GT(img.DistinctColours(0, 0, 640, 360), 20);
    auto at = [&](int x, int y) { return &img.rgba[(size_t(y) * 640 + size_t(x)) * 4]; };
    const unsigned char* sky = at(320, 5);
    const unsigned char* ground = at(320, 350);
    EXPECT_GT(sky[2], sky[1]) << "a blue sky at the top";
    EXPECT_GT(ground[1], ground[2]) << "green ground at the bottom";
}

}  // namespace
