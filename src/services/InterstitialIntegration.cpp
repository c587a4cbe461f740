#include "services/InterstitialIntegration.h"

#include "core/GameModel.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

void InterstitialIntegration::ShowInterstial() {
    if (sf::Device::IsDevelopmentRun()) return;
    sf::Log::Info("InterstitialIntegration ShowInterstial");
    sf::Log::Info(std::string("InterstitialIntegration interstitialAd!=null = ") + (_hasInterstitial ? "True" : "False"));
    if (_hasInterstitial) {
        // The local advert never finishes loading, so it is never shown.
        sf::Log::Info("InterstitialIntegration interstitialAd.IsAdReady() = False");
    }
    TryLoadAd();
}

void InterstitialIntegration::TryLoadAd() {
    sf::Log::Info("InterstitialIntegration TryLoadAd");
    _hasInterstitial = true;
}

void InterstitialIntegration::ResetStaticState() { _hasInterstitial = false; }

namespace {
const bool registered = (GameModel::AddResetHook(&InterstitialIntegration::ResetStaticState), true);
}  // namespace
