#pragma once
// AdProvider: what an advert network does for the mediation service (Ads). Calls come from the
// main thread; results (initialised, failed, loaded) are reported through Ads in later frames,
// as a network's would be. The provider this build has is HouseAdsProvider.

#include <string>

namespace sf {

class AdProvider {
public:
    virtual ~AdProvider() = default;

    /// Starts initialising; Ads::Initialized or Ads::InitializationFailed follows later.
    virtual void Initialize(const std::string& appKey) = 0;
    virtual bool IsInitialized() const = 0;
    /// Starts loading the interstitial of that ad unit (nothing when it is loading or loaded).
    virtual void Load(const std::string& adUnitId) = 0;
    virtual bool IsReady(const std::string& adUnitId) const = 0;
    /// Shows the loaded interstitial full screen; a show of one that is not ready is refused.
    virtual void Show(const std::string& adUnitId) = 0;
    /// An advert covers the screen now.
    virtual bool IsShowing() const = 0;
    /// Once a frame, in unscaled seconds: timers of the provider's own.
    virtual void Advance(float unscaledDt) = 0;
    /// One line on its state, for the console.
    virtual std::string Describe() const = 0;
};

}  // namespace sf
