/*
 * Keeps one process-wide set of switches, which the setters only store and Describe turns into
 * text. The set belongs to no engine object, so values last until they are set again or Reset
 * restores the defaults.
 */
#include "platform/analytics/Analytics.h"

#include "platform/console/Console.h"

namespace sf {
namespace {
Analytics::Switches g_switches;

const char* OnOff(bool on) { return on ? "on" : "off"; }

// Initialised for its side effect of registering the command; the command refuses arguments rather
// than ignoring them.
[[maybe_unused]] const bool g_registered = [] {
    Console::Register("analytics", "shows the engine's analytics and reporting switches", [](const std::vector<std::string>& a) {
        if (!a.empty()) return ConsoleResult::Fail("Usage: analytics");
        return ConsoleResult::Ok(Analytics::Describe());
    });
    return true;
}();
}  // namespace

const Analytics::Switches& Analytics::Current() { return g_switches; }
void Analytics::SetInitializeOnStartup(bool on) { g_switches.initializeOnStartup = on; }
void Analytics::SetEnabled(bool on) { g_switches.enabled = on; }
void Analytics::SetPerformanceReporting(bool on) { g_switches.performanceReporting = on; }
void Analytics::SetLimitUserTracking(bool on) { g_switches.limitUserTracking = on; }
void Analytics::SetDeviceStatistics(bool on) { g_switches.deviceStatistics = on; }

// The first piece must be a std::string, because a literal and the const char* from OnOff cannot
// be added. A new switch has to be added here by hand to be shown.
std::string Analytics::Describe(const Switches& s) {
    return std::string("initialise on start-up ") + OnOff(s.initializeOnStartup) + ", enabled " + OnOff(s.enabled) +
           ", performance reporting " + OnOff(s.performanceReporting) + ", limit user tracking " +
           OnOff(s.limitUserTracking) + ", device statistics " + OnOff(s.deviceStatistics);
}

// The defaults come from the struct's own initialisers, so a switch added there is reset without a
// change here.
void Analytics::Reset() { g_switches = Switches{}; }

}  // namespace sf
