#pragma once
// InterstitialIntegration: full-screen interstitial adverts through the advert service. Its
// scene object is switched on only once the player has given consent, so nothing about adverts
// starts before that. At its first start in a run it draws one of the two advert profiles
// (assets/config/adverts.json: the edition label, the service's app key and the interstitial's
// ad-unit id; the second with chance 0.3), initialises the service with that profile's key and
// keeps one interstitial loaded for the rest of the run — except for a player above level 60,
// whose run gets no advert service at all. An advert is shown when the arena is paused, shortly
// after a death in the arena, and 0.23 s after a scene with this component starts if the player
// has fought (fired or been hurt) since the last such start. A development run shows none.

#include "platform/ads/Ads.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/scene/Component.h"

#include <optional>
#include <string>
#include <vector>

class InterstitialIntegration : public sf::Component {
    SF_COMPONENT(InterstitialIntegration)
public:
    struct Profile {
        std::string label;     ///< edition label, for the log
        std::string appKey;    ///< the service's app key
        std::string adUnitId;  ///< the interstitial's ad unit
    };
    /// The second profile is drawn when r <= this.
    static constexpr float SECOND_PROFILE_CHANCE = 0.3f;
    /// Above this stored player level the service is not initialised in the run.
    static constexpr int MAX_LEVEL_FOR_ADS = 60;
    static constexpr float RETURN_FROM_GAME_DELAY = 0.23f;

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// Shows the interstitial if one is ready, otherwise asks for one.
    static void ShowInterstial();
    /// Makes sure the interstitial exists and is loading or loaded.
    static void TryLoadAd();

    void SdkInitializationCompletedEvent(sf::Ads::Configuration config);
    void SdkInitializationFailedEvent(std::string error);

    /// The player has fought since the last start of this component (set by the player controller).
    static inline bool AllowShowInterstitial = false;
    /// Edition label of the chosen profile; empty until the draw.
    static inline std::string NAME;

    /// The two profiles from the configuration (an error line and none when it is unreadable).
    static std::vector<Profile> Profiles();
    static const std::string& SelectedAppKey() { return _appKey; }
    static const std::string& SelectedAdUnitId() { return _adUnitId; }
    static bool Inited() { return _inited; }
    static void ResetStaticState();

private:
    /// The delayed call "ShowInterstial".
    void ShowInterstialLater() { ShowInterstial(); }
    /// Until the draw, the first profile's key and ad unit are in effect.
    static void SelectFirstProfileIfNone();

    static inline bool _inited = false;
    static inline std::string _appKey;
    static inline std::string _adUnitId;
    static inline std::optional<sf::InterstitialAd> interstitialAd;
};
