#include "ui/HudText.h"

#include <fmt/format.h>

#include <cmath>

std::string HudText::Seconds(float seconds) {
    std::string s = fmt::format("{:.1f}", seconds);
    // A value that rounds to zero from below would otherwise show "-0.0".
    if (s == "-0.0") s = "0.0";
    return s;
}

std::string HudText::MatchClock(float seconds) {
    // Guard the cast: a clock that is not a finite, non-negative number has no time to show.
    if (!(seconds >= 0.f) || !std::isfinite(seconds)) seconds = 0.f;
    const long long whole = static_cast<long long>(seconds);
    return fmt::format("{:02d}:{:02d}", whole / 60, whole % 60);
}
