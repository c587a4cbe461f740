#pragma once
// Analytics: the engine's own analytics and performance-reporting switches. A desktop build has
// no analytics service, so nothing is collected or sent whatever they say; they are kept because
// the consent screen decides them, and a player, a test or the console ("analytics") can read
// what was decided. They start as an engine ships them — everything on, tracking not limited —
// until the game switches them.

#include <string>

namespace sf {

class Analytics {
public:
    struct Switches {
        bool initializeOnStartup = true;
        bool enabled = true;
        bool performanceReporting = true;
        bool limitUserTracking = false;
        bool deviceStatistics = true;
        bool operator==(const Switches&) const = default;
    };

    static const Switches& Current();
    static void SetInitializeOnStartup(bool on);
    static void SetEnabled(bool on);
    static void SetPerformanceReporting(bool on);
    static void SetLimitUserTracking(bool on);
    static void SetDeviceStatistics(bool on);

    /// "initialise on start-up off, enabled off, ..." in a fixed order.
    static std::string Describe(const Switches& s = Current());
    /// Back to the shipped state (every new engine).
    static void Reset();
};

}  // namespace sf
