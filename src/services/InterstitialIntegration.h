#pragma once
// InterstitialIntegration: the game's entry to interstitial adverts. For now it only asks: each
// request is written to the debug log and a local advert object is "loaded", which never
// becomes ready, so nothing is ever shown and no network is touched.

class InterstitialIntegration {
public:
    /// Shows the interstitial when one is ready, otherwise asks for one; nothing in development runs.
    static void ShowInterstial();
    static void TryLoadAd();

    static void ResetStaticState();

private:
    static inline bool _hasInterstitial = false;
};
