#pragma once
// AnalyticsIntegration: the analytics service's switch-on point. The game's analytics events are
// written to the debug log by GameModel's LogFlurry operations; nothing is sent anywhere, so this
// class only remembers that the arena started it.

#include <string>

class AnalyticsIntegration {
public:
    /// Marks the integration started (every arena start calls it); writes nothing.
    static void Init();
    static bool Inited() { return _inited; }
    /// Writes nothing: the analytics lines come from GameModel's LogFlurry operations.
    static void LogEvent(const std::string& name);

    static void ResetStaticState();

private:
    static inline bool _inited = false;
};
