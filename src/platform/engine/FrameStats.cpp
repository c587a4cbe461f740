/*
 * Turns gathered frame times into percentiles, a mean and the text printed for --stats. Samples
 * stay in seconds and in the order they came; each percentile sorts its own copy of a series, and
 * Report scales the results to milliseconds.
 */
#include "platform/engine/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sf {
namespace {

double PercentileOf(std::vector<double> s, double p) {
    // Returns before size() - 1, which would wrap round for an empty series.
    if (s.empty()) return 0;
    std::sort(s.begin(), s.end());
    // The rank may fall between two samples, which are then interpolated: for 1, 2, 3 and 10, p 50
    // gives rank 1.5 and so 2.5.
    double rank = std::clamp(p, 0.0, 100.0) / 100.0 * double(s.size() - 1);
    size_t lo = size_t(std::floor(rank)), hi = size_t(std::ceil(rank));
    return s[lo] + (s[hi] - s[lo]) * (rank - double(lo));
}

}  // namespace

void FrameStats::Add(double seconds, const std::array<double, kPhases>& phases) {
    Add(seconds);
    for (int i = 0; i < kPhases; ++i) _phases[size_t(i)].push_back(phases[size_t(i)]);
}

double FrameStats::Percentile(double p) const { return PercentileOf(_samples, p); }

double FrameStats::Percentile(Phase phase, double p) const { return PercentileOf(_phases[size_t(phase)], p); }

double FrameStats::Mean() const {
    if (_samples.empty()) return 0;
    return std::accumulate(_samples.begin(), _samples.end(), 0.0) / double(_samples.size());
}

std::string FrameStats::Report() const {
    double mean = Mean();
    std::string out =
        fmt::format("stats: {} frames, frame ms p50 {:.3f} p90 {:.3f} p99 {:.3f} max {:.3f}, mean {:.3f} ms, {:.0f} frames per wall s",
                    _samples.size(), Percentile(50) * 1e3, Percentile(90) * 1e3, Percentile(99) * 1e3,
                    Percentile(100) * 1e3, mean * 1e3, mean > 0 ? 1.0 / mean : 0.0);
    // Frames added without parts leave the phases empty, and the report then stays one line.
    if (_phases[0].empty()) return out;
    out += "\nstats:";
    const char* names[kPhases] = {"update", "render", "present"};
    for (int i = 0; i < kPhases; ++i)
        out += fmt::format("{} {} ms p50 {:.3f} p90 {:.3f} p99 {:.3f}", i ? "," : "", names[i],
                           Percentile(Phase(i), 50) * 1e3, Percentile(Phase(i), 90) * 1e3, Percentile(Phase(i), 99) * 1e3);
    return out;
}

}  // namespace sf
