/*
 * Feeds FrameStats a few frame times in seconds and checks its percentiles, mean and text report,
 * which gives milliseconds.
 */
#include "platform/engine/FrameStats.h"

#include <gtest/gtest.h>

namespace {

using Phase = sf::FrameStats::Phase;

TEST(FrameStats, PercentilesInterpolateBetweenSortedFrames) {
    sf::FrameStats s;
    EXPECT_EQ(s.Percentile(50), 0.0) << "no frames";
    EXPECT_EQ(s.Report().find('\n'), std::string::npos) << "no frames, no parts line";
    for (double t : {0.040, 0.010, 0.030, 0.020}) s.Add(t);
    struct Case {
        // With 10, 20, 30 and 40 ms, p50 falls at position 0.5 * 3 = 1.5, halfway between 20 and
        // 30. A p outside 0 to 100 is held to the nearer end.
        double p, expected;
    } cases[] = {{0, 0.010}, {50, 0.025}, {100, 0.040}, {-5, 0.010}, {250, 0.040}};
    for (auto& c : cases) EXPECT_NEAR(s.Percentile(c.p), c.expected, 1e-12) << "p" << c.p;
    EXPECT_NEAR(s.Mean(), 0.025, 1e-12);
}

TEST(FrameStats, PartsAreSummarisedApartFromTheWholeFrame) {
    sf::FrameStats s;
    s.Add(0.010, {0.001, 0.002, 0.007});
    s.Add(0.030, {0.003, 0.004, 0.023});
    s.Add(0.020, {0.002, 0.003, 0.015});
    EXPECT_NEAR(s.Percentile(50), 0.020, 1e-12);
    EXPECT_NEAR(s.Percentile(Phase::Update, 50), 0.002, 1e-12);
    EXPECT_NEAR(s.Percentile(Phase::Render, 100), 0.004, 1e-12);
    EXPECT_NEAR(s.Percentile(Phase::Present, 0), 0.007, 1e-12);
    std::string r = s.Report();
    EXPECT_NE(r.find("frame ms p50 20.000"), std::string::npos) << r;
    EXPECT_NE(r.find("\nstats: update ms p50 2.000"), std::string::npos) << r;
    // Present sorts to 7, 15, 23; p90 is at 0.9 * 2 = 1.8, so 15 + 0.8 * 8 = 21.4.
    EXPECT_NE(r.find("present ms p50 15.000 p90 21.400"), std::string::npos) << r;
}

}  // namespace
