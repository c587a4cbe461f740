#pragma once
// Ads: the advert mediation service as the game sees it. The game initialises it with an app
// key — success or failure is announced a little later through the two events — passes the
// user's consent, and shows interstitial adverts by ad-unit id through InterstitialAd. Behind it
// is the provider of the running engine (AdsSystem); this build's is the local house-ads
// provider, which needs no network. Without a running engine every call is a quiet no-op.
//
// "An advert is showing" is readable (IsShowing) for whatever must step aside meanwhile, such
// as a captured mouse.

#include "platform/events/Event.h"

#include <string>

namespace sf {

class Ads {
public:
    struct Configuration {
        std::string appKey;
    };

    static void Initialize(const std::string& appKey);
    static bool IsInitialized();
    /// The user's consent to adverts (withheld until the consent screen gives it).
    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();
    /// An advert covers the screen (the game behind it is held).
    static bool IsShowing();

    /// Raised once initialisation succeeded.
    static inline Event<Configuration> OnSdkInitializedEvent;
    /// Raised once initialisation failed, with the reason.
    static inline Event<std::string> OnSdkInitializationFailedEvent;

    /// One line on the service's state ("ads" in the console).
    static std::string Describe();
};

}  // namespace sf
