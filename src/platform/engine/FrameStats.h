#pragma once
// FrameStats: wall time per frame, summarised as percentiles for --stats, with the frame split
// into its parts (simulation step, issuing the draw, presenting) so a slow frame says where it went.
// It keeps every sample (8 bytes a frame, 32 with parts), so runs gather them only for --stats.

#include <array>
#include <string>
#include <vector>

namespace sf {

class FrameStats {
public:
    /// The parts of a windowed frame. Present includes waiting for the rasteriser to finish.
    enum class Phase { Update, Render, Present };
    static constexpr int kPhases = 3;

    /// One frame's wall time in seconds.
    void Add(double seconds) { _samples.push_back(seconds); }
    /// One frame's wall time and the time of each of its parts, in seconds.
    void Add(double seconds, const std::array<double, kPhases>& phases);
    size_t Count() const { return _samples.size(); }
    /// p in [0, 100]; 0 when there are no samples.
    double Percentile(double p) const;
    /// The same over one part of the frames that were added with parts; 0 when there are none.
    double Percentile(Phase phase, double p) const;
    double Mean() const;
    /// "stats: N frames, frame ms p50 .. p90 .. p99 .. max .., mean .., N fps", and when parts
    /// were measured a second line "stats: update ms p50 .. p90 .., render ms .., present ms ..".
    std::string Report() const;

private:
    std::vector<double> _samples;
    std::array<std::vector<double>, kPhases> _phases;
};

}  // namespace sf
