#pragma once
// FrameStats: wall time per frame, summarised as percentiles for --stats.

#include <string>
#include <vector>

namespace sf {

class FrameStats {
public:
    void Add(double seconds) { _samples.push_back(seconds); }
    size_t Count() const { return _samples.size(); }
    /// p in [0, 100]; 0 when there are no samples.
    double Percentile(double p) const;
    double Mean() const;
    /// "stats: N frames, frame ms p50 .. p90 .. p99 .. max .., mean .., N fps"
    std::string Report() const;

private:
    std::vector<double> _samples;
};

}  // namespace sf
