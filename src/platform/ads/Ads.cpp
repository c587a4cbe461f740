/*
 * Forwards the static calls to the running engine's AdsSystem: consent is kept there, and the rest
 * goes to its provider. The system is looked up anew on every call, so nothing is held from one
 * engine to the next. Without an engine the setters do nothing and the yes/no queries answer
 * false.
 */
#include "platform/ads/Ads.h"

#include "platform/ads/AdsSystem.h"

namespace sf {

void Ads::Initialize(const std::string& appKey) {
    if (auto* s = AdsSystem::Get()) s->Provider().Initialize(appKey);
}
bool Ads::IsInitialized() {
    auto* s = AdsSystem::Get();
    return s && s->Provider().IsInitialized();
}
void Ads::SetHasUserConsent(bool consent) {
    if (auto* s = AdsSystem::Get()) s->SetHasUserConsent(consent);
}
bool Ads::HasUserConsent() {
    auto* s = AdsSystem::Get();
    return s && s->HasUserConsent();
}
bool Ads::IsShowing() {
    auto* s = AdsSystem::Get();
    return s && s->Provider().IsShowing();
}
std::string Ads::Describe() {
    auto* s = AdsSystem::Get();
    if (!s) return "no engine running";
    return s->Provider().Describe() + ", user consent " + (s->HasUserConsent() ? "given" : "withheld");
}

}  // namespace sf
