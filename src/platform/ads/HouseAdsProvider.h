#pragma once
// HouseAdsProvider: the local advert network — our own adverts for the game's other modes, made
// by the game and needing no network. It answers as a network would: initialisation succeeds a
// moment after it is asked (for a well-formed app key: 9 lowercase hexadecimal characters), an
// interstitial of a well-formed ad unit (16 lowercase letters and digits) "loads" after a short
// delay, and showing it puts one of the advert cards (templates listed in
// assets/config/house_ads.json, taken in turn) over the screen as a modal object, kept across
// scene loads, that holds the game until the player closes it. Loads asked for before
// initialisation has succeeded load nothing.
//
// Headless there is nobody to close an advert, so the card closes itself a little after its
// close button becomes usable; windowed it waits for the player.

#include "platform/ads/AdProvider.h"
#include "platform/scene/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace sf {

class GameObject;

class HouseAdsProvider : public AdProvider {
public:
    struct Settings {
        float initialiseSeconds = 0.1f;
        float loadSeconds = 0.15f;
        /// Seconds a card shows before its close button can be used.
        float closeAfterSeconds = 3.f;
        /// Headless: seconds after that until the card closes itself.
        float unattendedCloseSeconds = 2.f;
        std::vector<std::string> cards;  ///< template paths
    };

    void Initialize(const std::string& appKey) override;
    bool IsInitialized() const override { return _state == State::Ready; }
    void Load(const std::string& adUnitId) override;
    bool IsReady(const std::string& adUnitId) const override;
    void Show(const std::string& adUnitId) override;
    bool IsShowing() const override;
    void Advance(float unscaledDt) override;
    std::string Describe() const override;

    const Settings& CurrentSettings();
    static bool IsAppKey(const std::string& key);
    static bool IsAdUnitId(const std::string& id);

private:
    void ReadSettings();
    void PutUpCard();

    enum class State { Idle, Initialising, Ready, Failed };
    State _state = State::Idle;
    float _initialiseLeft = 0.f;
    std::string _failure;
    struct Unit {
        bool ready = false;
        float loadLeft = 0.f;
    };
    std::map<std::string, Unit> _units;  ///< loading or loaded, by ad-unit id
    bool _showRequested = false;
    Ref<GameObject> _card;
    std::string _cardPath;
    size_t _nextCard = 0;
    bool _settingsRead = false;
    Settings _settings;
};

}  // namespace sf
