#pragma once
// AdsSystem: the advert mediation service of the running engine — its provider and the user's
// consent — behind the static Ads and InterstitialAd calls. Every engine starts it afresh. The
// provider's timers run at the end of each frame on unscaled time, after the frame's destroys
// and scene loads, so a network's answers (and a shown advert) arrive between frames.

#include "platform/ads/AdProvider.h"
#include "platform/engine/EngineSystem.h"

#include <memory>

namespace sf {

class AdsSystem : public EngineSystem {
public:
    AdsSystem();
    ~AdsSystem() override;

    /// The running engine's service, or null.
    static AdsSystem* Get();

    void EndFrame() override;

    AdProvider& Provider() { return *_provider; }
    bool HasUserConsent() const { return _consent; }
    void SetHasUserConsent(bool consent) { _consent = consent; }

private:
    std::unique_ptr<AdProvider> _provider;
    bool _consent = false;
};

}  // namespace sf
