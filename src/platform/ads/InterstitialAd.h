#pragma once
// InterstitialAd: one full-screen advert of an ad unit of the mediation service. Loading takes a
// while; once ready it can be shown, which uses it up until it is loaded again. Copies name the
// same advert: the state is the service's.

#include <string>

namespace sf {

class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);

    const std::string& AdUnitId() const { return _adUnitId; }
    bool IsAdReady() const;
    void LoadAd();
    void ShowAd();

private:
    std::string _adUnitId;
};

}  // namespace sf
