/*
 * Imitates an advert network with countdowns and local card templates. Initialize and Load only
 * start timers; Advance runs them down, marks units ready and raises the Ads events. Show uses up
 * a ready unit and leaves a request, which the next Advance turns into a card through PutUpCard.
 * _card and _cardPath follow that card together: once the reference is empty, the path left behind
 * tells Advance that the card has closed.
 */
#include "platform/ads/HouseAdsProvider.h"

#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdvert.h"
#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

#include <cctype>
#include <cmath>

namespace sf {
namespace {
// The loop variable is an unsigned char because the <cctype> functions are undefined for negative
// values, which a plain char can hold for bytes above 127.
bool AllOf(const std::string& s, size_t length, int (*accept)(int)) {
    if (s.size() != length) return false;
    for (unsigned char c : s)
        if (!accept(c)) return false;
    return true;
}
int LowerHex(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }
int LowerAlnum(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'z'); }

// A missing key keeps the fallback, while a key that is present must hold a finite number of 0 or
// more.
float Seconds(const json& j, const char* key, float fallback, const std::string& file) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number() || !std::isfinite(j[key].get<float>()) || j[key].get<float>() < 0.f)
        JsonFile::Fail(file, std::string("/") + key, "expected a number of seconds, 0 or more");
    return j[key].get<float>();
}
}  // namespace

bool HouseAdsProvider::IsAppKey(const std::string& key) { return AllOf(key, 9, LowerHex); }
bool HouseAdsProvider::IsAdUnitId(const std::string& id) { return AllOf(id, 16, LowerAlnum); }

const HouseAdsProvider::Settings& HouseAdsProvider::CurrentSettings() {
    if (!_settingsRead) ReadSettings();
    return _settings;
}

void HouseAdsProvider::ReadSettings() {
    // Set before the file is read, so a file that cannot be used is tried and logged once rather
    // than on each call of CurrentSettings.
    _settingsRead = true;
    const std::string file = Assets::Path("config/house_ads.json");
    try {
        json j = JsonFile::Load(file);
        if (!j.is_object()) JsonFile::Fail(file, "", "expected an object");
        // Filled as a local and moved over at the very end: an exception halfway leaves _settings
        // with its default times and no cards, never half read.
        Settings s;
        s.initialiseSeconds = Seconds(j, "initialiseSeconds", s.initialiseSeconds, file);
        s.loadSeconds = Seconds(j, "loadSeconds", s.loadSeconds, file);
        s.closeAfterSeconds = Seconds(j, "closeAfterSeconds", s.closeAfterSeconds, file);
        s.unattendedCloseSeconds = Seconds(j, "unattendedCloseSeconds", s.unattendedCloseSeconds, file);
        if (!j.contains("cards") || !j["cards"].is_array()) JsonFile::Fail(file, "/cards", "expected an array of template paths");
        for (size_t i = 0; i < j["cards"].size(); ++i) {
            if (!j["cards"][i].is_string()) JsonFile::Fail(file, "/cards/" + std::to_string(i), "expected a template path");
            s.cards.push_back(j["cards"][i].get<std::string>());
        }
        _settings = std::move(s);
    } catch (const std::exception& e) {
        // Adverts are not worth a failed start: without the file there is simply nothing to show.
        Log::Errorf("Ads: {}", e.what());
    }
}

void HouseAdsProvider::Initialize(const std::string& appKey) {
    // Idle and Failed pass this test, so a failed initialisation can be tried again with another
    // key.
    if (_state == State::Initialising || _state == State::Ready) {
        Log::Info("Ads: the service is already initialised");
        return;
    }
    // Called for its side effect: Load, PutUpCard and the lines below read _settings directly and
    // need it filled.
    CurrentSettings();
    _state = State::Initialising;
    _initialiseLeft = _settings.initialiseSeconds;
    // The key is judged now, but the verdict waits for the countdown in Advance, where an empty
    // _failure means success. "12ab34cd5" passes; "12AB34CD5" fails because of its capitals. A
    // retry also overwrites the reason left by an earlier failure.
    _failure = IsAppKey(appKey) ? "" : "the app key is not 9 lowercase hexadecimal characters";
    Log::Info("Ads: house adverts initialising");
}

void HouseAdsProvider::Load(const std::string& adUnitId) {
    if (_state != State::Ready) {
        Log::Infof("Ads: interstitial {} cannot load before the service is initialised", adUnitId);
        return;
    }
    if (!IsAdUnitId(adUnitId)) {
        Log::Warningf("Ads: interstitial {} cannot load: an ad-unit id is 16 lowercase letters and digits", adUnitId);
        return;
    }
    if (_units.count(adUnitId)) return;  // loading or loaded already
    _units[adUnitId] = Unit{false, _settings.loadSeconds};
}

bool HouseAdsProvider::IsReady(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.ready;
}

void HouseAdsProvider::Show(const std::string& adUnitId) {
    if (IsShowing()) {
        Log::Info("Ads: an advert is showing already");
        return;
    }
    if (!IsReady(adUnitId)) {
        Log::Infof("Ads: interstitial {} is not ready to show", adUnitId);
        return;
    }
    // The id leaves the map altogether, since Load ignores an id that is still in it.
    _units.erase(adUnitId);  // shown once; the next show needs another load
    _showRequested = true;
}

// A request counts as showing, which covers the time between Show and the next Advance and makes a
// second Show in between be refused.
bool HouseAdsProvider::IsShowing() const { return _showRequested || _card; }

void HouseAdsProvider::Advance(float dt) {
    // The subtraction sits behind the state test, so the countdown runs only while initialising.
    if (_state == State::Initialising && (_initialiseLeft -= dt) <= 0.f) {
        if (_failure.empty()) {
            // The state changes before the event is raised, so a handler that calls Load at once
            // is not turned away.
            _state = State::Ready;
            Log::Info("Ads: house adverts initialised");
            Ads::OnSdkInitializedEvent.Raise(Ads::Configuration{});
        } else {
            _state = State::Failed;
            Log::Warningf("Ads: initialisation failed: {}", _failure);
            Ads::OnSdkInitializationFailedEvent.Raise(_failure);
        }
    }
    // Each waiting unit has its own countdown. With 0.15 seconds to load and frames of 0.0625 it
    // goes 0.0875, 0.025, -0.0375, so the unit is ready in the third Advance.
    for (auto& [id, unit] : _units)
        if (!unit.ready && (unit.loadLeft -= dt) <= 0.f) {
            unit.ready = true;
            Log::Infof("Ads: interstitial {} loaded", id);
        }
    // A path without a card means the card has gone since it was put up. This must come before a
    // new request is served, because PutUpCard overwrites _cardPath.
    if (!_cardPath.empty() && !_card) {
        Log::Infof("Ads: house advert {} closed", _cardPath);
        _cardPath.clear();
    }
    if (_showRequested) {
        // Cleared first, so when no card can be put up the request is dropped instead of being
        // repeated every frame, and IsShowing turns false again.
        _showRequested = false;
        PutUpCard();
    }
}

void HouseAdsProvider::PutUpCard() {
    if (_settings.cards.empty()) {
        Log::Error("Ads: no house advert cards are configured (config/house_ads.json \"cards\")");
        return;
    }
    // With three cards, counter values 0, 1, 2, 3 pick cards 0, 1, 2, 0. The counter moves on even
    // if this card then fails, so one broken template does not block the others.
    const std::string path = _settings.cards[_nextCard++ % _settings.cards.size()];
    GameObject* card = SceneManager::Instantiate(path);
    if (!card) return;  // the error is logged
    auto* advert = card->GetComponent<HouseAdvert>();
    if (!advert) {
        Log::Errorf("Ads: the house advert card {} has no HouseAdvert component", path);
        SceneManager::Destroy(card);
        return;
    }
    advert->Configure(_settings.closeAfterSeconds, Device::IsHeadless() ? _settings.unattendedCloseSeconds : -1.f);
    SceneManager::DontDestroyOnLoad(card);
    if (Engine* e = Engine::Instance()) e->SetModal(card);
    // Set only after the checks above have passed; from here IsShowing rests on the card itself
    // instead of on the request.
    _card.Reset(card);
    _cardPath = path;
    Log::Infof("Ads: showing house advert {}", path);
}

std::string HouseAdsProvider::Describe() const {
    std::string out;
    switch (_state) {
        case State::Idle: out = "not initialised"; break;
        case State::Initialising: out = "initialising"; break;
        case State::Ready: out = "initialised"; break;
        case State::Failed: out = "initialisation failed (" + _failure + ")"; break;
    }
    for (auto& [id, unit] : _units) out += ", interstitial " + id + (unit.ready ? " ready" : " loading");
    // Just after Show there may be no path yet, as the card goes up in the next Advance; the
    // general wording covers that moment.
    if (IsShowing()) out += ", showing " + (_cardPath.empty() ? std::string("an advert") : _cardPath);
    return out;
}

}  // namespace sf
