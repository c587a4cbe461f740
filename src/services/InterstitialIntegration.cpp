/*
 * Loads one full-screen advert and shows it on demand, keeping its state in statics so that it
 * outlasts the scene object carrying the component. The first Start picks a profile and
 * initialises the service; the service's completion event then leads to TryLoadAd, as do later
 * Starts and a ShowInterstial call that finds nothing ready. The flag AllowShowInterstitial,
 * raised elsewhere, makes a Start schedule one delayed showing and is then cleared at once.
 */
#include "services/InterstitialIntegration.h"

#include "core/GameModel.h"
#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"

SF_REGISTER_COMPONENT(InterstitialIntegration);

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void InterstitialIntegration::Reflect(sf::Reflector& r) {
    // Invoke in Start looks the call up by this name. ShowInterstialLater stands behind it because
    // ShowInterstial is static, and a pointer to a static function is not a member pointer.
    r.Method("ShowInterstial", &InterstitialIntegration::ShowInterstialLater);
}

void InterstitialIntegration::OnEnable() {
    sf::Ads::OnSdkInitializedEvent.Add(this, &InterstitialIntegration::SdkInitializationCompletedEvent);
    sf::Ads::OnSdkInitializationFailedEvent.Add(this, &InterstitialIntegration::SdkInitializationFailedEvent);
}

void InterstitialIntegration::OnDisable() {
    sf::Ads::OnSdkInitializedEvent.Remove(this, &InterstitialIntegration::SdkInitializationCompletedEvent);
    sf::Ads::OnSdkInitializationFailedEvent.Remove(this, &InterstitialIntegration::SdkInitializationFailedEvent);
}

void InterstitialIntegration::Start() {
    if (sf::Device::IsDevelopmentRun()) return;
    if (_inited) {
        TryLoadAd();
    } else {
        // Set before the level test, so the profile is drawn at most once until ResetStaticState
        // clears this; level 60 still goes on to the draw, 61 does not.
        _inited = true;
        // Long-standing players are spared adverts for the whole run.
        if (GameModel::Level() > MAX_LEVEL_FOR_ADS) return;
        const std::vector<Profile> profiles = Profiles();
        const float r = sf::Random::Value();
        if (profiles.size() == 2) {
            // A draw of 0.25 takes the second profile, 0.31 the first.
            const Profile& chosen = r > SECOND_PROFILE_CHANCE ? profiles[0] : profiles[1];
            NAME = chosen.label;
            _appKey = chosen.appKey;
            _adUnitId = chosen.adUnitId;
        }
        SelectFirstProfileIfNone();
        sf::Ads::Initialize(_appKey);
        sf::Ads::SetHasUserConsent(true);
        sf::Log::Info("InterstitialIntegration ADS inited " + NAME);
    }
    sf::Log::Info(std::string("InterstitialIntegration ADS ReturnedFromGame = ") + TrueFalse(AllowShowInterstitial));
    if (AllowShowInterstitial) {
        Invoke("ShowInterstial", RETURN_FROM_GAME_DELAY);
        AllowShowInterstitial = false;
    }
}

void InterstitialIntegration::ShowInterstial() {
    if (sf::Device::IsDevelopmentRun()) return;
    sf::Log::Info("InterstitialIntegration ShowInterstial");
    sf::Log::Info(std::string("InterstitialIntegration interstitialAd!=null = ") + TrueFalse(interstitialAd.has_value()));
    if (interstitialAd) {
        const bool ready = interstitialAd->IsAdReady();
        sf::Log::Info(std::string("InterstitialIntegration interstitialAd.IsAdReady() = ") + TrueFalse(ready));
        if (ready) {
            interstitialAd->ShowAd();
            return;
        }
    }
    TryLoadAd();
}

void InterstitialIntegration::TryLoadAd() {
    sf::Log::Info("InterstitialIntegration TryLoadAd");
    // The ad unit is read only when the object is created, so a profile must be in effect first;
    // later calls reuse the object.
    if (!interstitialAd) {
        SelectFirstProfileIfNone();
        interstitialAd.emplace(_adUnitId);
    }
    if (!interstitialAd->IsAdReady()) interstitialAd->LoadAd();
}

void InterstitialIntegration::SdkInitializationCompletedEvent(sf::Ads::Configuration) {
    sf::Log::Info("InterstitialIntegration Initialization Complete!");
    TryLoadAd();
}

void InterstitialIntegration::SdkInitializationFailedEvent(std::string) {
    sf::Log::Info("InterstitialIntegration Initialization Failed :(");
    // Until the next OnEnable adds the handler again, a completion event no longer leads this
    // component to TryLoadAd.
    sf::Ads::OnSdkInitializedEvent.Remove(this, &InterstitialIntegration::SdkInitializationCompletedEvent);
}

std::vector<InterstitialIntegration::Profile> InterstitialIntegration::Profiles() {
    const std::string file = sf::Assets::Path("config/adverts.json");
    std::vector<Profile> out;
    try {
        sf::json j = sf::JsonFile::Load(file);
        if (!j.is_object() || !j.contains("profiles") || !j["profiles"].is_array() || j["profiles"].size() != 2)
            sf::JsonFile::Fail(file, "/profiles", "expected an array of the two advert profiles");
        for (size_t i = 0; i < 2; ++i) {
            const sf::json& p = j["profiles"][i];
            const std::string at = "/profiles/" + std::to_string(i);
            Profile profile;
            for (auto [key, field] : {std::pair{"label", &profile.label}, std::pair{"appKey", &profile.appKey},
                                      std::pair{"interstitialAdUnitId", &profile.adUnitId}}) {
                // The contains test comes before p[key] because p is const: indexing cannot add a
                // missing key there.
                if (!p.is_object() || !p.contains(key) || !p[key].is_string())
                    sf::JsonFile::Fail(file, at + "/" + key, "expected a string");
                *field = p[key].get<std::string>();
            }
            out.push_back(std::move(profile));
        }
    } catch (const std::exception& e) {
        sf::Log::Errorf("InterstitialIntegration: {}", e.what());
        // The first profile may already be in the list when the second one fails, and callers
        // count on two or none.
        out.clear();
    }
    return out;
}

void InterstitialIntegration::SelectFirstProfileIfNone() {
    if (!_appKey.empty() || !_adUnitId.empty()) return;
    auto profiles = Profiles();
    if (profiles.empty()) return;
    _appKey = profiles[0].appKey;
    _adUnitId = profiles[0].adUnitId;
}

// Setting _inited back lets the next Start draw and initialise again; a new static member has to
// be cleared here too.
void InterstitialIntegration::ResetStaticState() {
    AllowShowInterstitial = false;
    NAME.clear();
    _inited = false;
    _appKey.clear();
    _adUnitId.clear();
    interstitialAd.reset();
}

namespace {
const bool registered = (GameModel::AddResetHook(&InterstitialIntegration::ResetStaticState), true);
}  // namespace
