#include "services/AnalyticsIntegration.h"

#include "core/GameModel.h"

void AnalyticsIntegration::Init() { _inited = true; }

void AnalyticsIntegration::LogEvent(const std::string&) {}

void AnalyticsIntegration::ResetStaticState() { _inited = false; }

namespace {
// The run-wide reset of the game state covers this class too.
const bool registered = (GameModel::AddResetHook(&AnalyticsIntegration::ResetStaticState), true);
}  // namespace
