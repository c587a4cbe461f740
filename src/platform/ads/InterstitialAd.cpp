/*
 * Passes each request with the stored ad-unit id to the running engine's provider. Without an
 * engine an advert is never ready, and loading or showing does nothing.
 */
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/AdsSystem.h"

namespace sf {

InterstitialAd::InterstitialAd(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}
bool InterstitialAd::IsAdReady() const {
    auto* s = AdsSystem::Get();
    return s && s->Provider().IsReady(_adUnitId);
}
void InterstitialAd::LoadAd() {
    if (auto* s = AdsSystem::Get()) s->Provider().Load(_adUnitId);
}
void InterstitialAd::ShowAd() {
    if (auto* s = AdsSystem::Get()) s->Provider().Show(_adUnitId);
}

}  // namespace sf
