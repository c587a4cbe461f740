/*
 * Holds adverts and analytics back behind a stored consent value and drives the policy screens.
 * Awake switches analytics off, then Start reads the consent: without it the start-policy screen
 * appears, with it the player moves on to the menu or the scene's advert object is switched on.
 * Accepting goes through OnClickAcceptStartPolicy, which stores the consent before it starts
 * anything. The opt-out lives in the settings store, and RefreshToggleTracking brings the toggle
 * and the tracking limit in line with it.
 */
#include "services/PrivacyPolicy.h"

#include "core/SettingsStoreX.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "services/WebPages.h"

SF_REGISTER_COMPONENT(PrivacyPolicy);

void PrivacyPolicy::Reflect(sf::Reflector& r) {
    r.Field("_mainText", _mainText);
    r.Field("_policyLinks", _policyLinks);
    r.Field("_UI", _UI);
    r.Field("_UIBanner", _UIBanner);
    r.Field("_startPolicy", _startPolicy);
    r.Field("_startPolicyArrowA", _startPolicyArrowA);
    r.Field("_startPolicyArrowB", _startPolicyArrowB);
    r.Field("_startPolicyToggle", _startPolicyToggle);
    r.Field("_acceptStartPolicyButton", _acceptStartPolicyButton);
    r.Field("_optOutToggle", _optOutToggle);
    r.Field("_acceptStartPolicyButtonCanvasGroup", _acceptStartPolicyButtonCanvasGroup);
    r.Field("_interstitialIntegrationGO", _interstitialIntegrationGO);
    r.Method("OnClickAcceptStartPolicy", &PrivacyPolicy::OnClickAcceptStartPolicy);
    r.Method("UpdateStartPolicyUI", &PrivacyPolicy::UpdateStartPolicyUI);
    r.Method("OnToggleTrackingOptOut", &PrivacyPolicy::OnToggleTrackingOptOut);
    r.Method("OnButtonOptOutQuit", &PrivacyPolicy::OnButtonOptOutQuit);
    r.Method("ActivatePolicyGUI", &PrivacyPolicy::ActivatePolicyGUI);
    r.Method("ClosePolicyGUI", &PrivacyPolicy::ClosePolicyGUI);
    r.Method("OpenPolicyBannerGUI", &PrivacyPolicy::OpenPolicyBannerGUI);
    r.Method("ClosePolicyBannerGUI", &PrivacyPolicy::ClosePolicyBannerGUI);
    r.Method("ShowPolicyLinks", &PrivacyPolicy::ShowPolicyLinks);
    r.Method("ShowMainText", &PrivacyPolicy::ShowMainText);
    r.Method("OnButtonLinks", &PrivacyPolicy::OnButtonLinks);
    r.Method("ButtonGooglePrivacyPolicy", &PrivacyPolicy::ButtonGooglePrivacyPolicy);
    r.Method("ButtonChartboostPrivacyPolicy", &PrivacyPolicy::ButtonChartboostPrivacyPolicy);
    r.Method("ButtonVunglePrivacyPolicy", &PrivacyPolicy::ButtonVunglePrivacyPolicy);
    r.Method("ButtonApplovinPrivacyPolicy", &PrivacyPolicy::ButtonApplovinPrivacyPolicy);
    r.Method("ButtonFlurryPrivacyPolicy", &PrivacyPolicy::ButtonFlurryPrivacyPolicy);
    r.Method("ButtonHouseAdsPrivacyPolicy", &PrivacyPolicy::ButtonHouseAdsPrivacyPolicy);
    r.Method("AgreePolicy", &PrivacyPolicy::AgreePolicy);
}

// ---- stored keys ----

int PrivacyPolicy::AgreedStartPolicy() { return SettingsStoreX::GetInt(AGREED_START_POLICY, 0); }
void PrivacyPolicy::SetAgreedStartPolicy(int value) { SettingsStoreX::SetInt(AGREED_START_POLICY, value); }
// Separate from the start policy: Start does not read this value, and AgreePolicy sets it on the
// way into the game scene.
int PrivacyPolicy::AgreedPolicy() { return SettingsStoreX::GetInt(AGREED_POLICY, 0); }
void PrivacyPolicy::SetAgreedPolicy(int value) { SettingsStoreX::SetInt(AGREED_POLICY, value); }
int PrivacyPolicy::OptOut() { return SettingsStoreX::GetInt(OPT_OUT_TOGGLE, 0); }
void PrivacyPolicy::SetOptOut(int value) { SettingsStoreX::SetInt(OPT_OUT_TOGGLE, value); }

// ---- lifecycle ----

void PrivacyPolicy::Awake() { DisableAnalytics(); }

void PrivacyPolicy::Start() {
    Instance.Reset(this);
    SetShown(_startPolicy, false);
    // A value other than 0 counts as consent, and a key never stored reads as 0, so a first run
    // takes the other branch. In the "Privacy" scene stored consent only leads on to the menu; the
    // advert object is switched on in the other scenes.
    if (AgreedStartPolicy() != 0) {
        if (sf::SceneManager::ActiveSceneName() == "Privacy")
            sf::SceneManager::LoadScene("MainMenu");
        else
            EnableGOs();
    } else {
        ActivateStartPolicy();
    }
    SetShown(_UI, false);
    SetShown(_mainText, true);
    SetShown(_policyLinks, false);
    // Every start begins opted out; the player may lift it for the rest of the scene.
    SetOptOut(1);
    SetTracking(false);
    // Brings the toggle in line with the 1 just stored; without this the scene's own toggle
    // setting would remain.
    RefreshToggleTracking();
}

// ---- the start-policy screen ----

void PrivacyPolicy::OnClickAcceptStartPolicy() {
    // The button is unusable until the toggle is ticked; a call from elsewhere obeys the same rule.
    if (auto* toggle = _startPolicyToggle.Get(); toggle && !toggle->IsOn()) return;
    // Stored first, so later starts find the consent and skip this screen.
    SetAgreedStartPolicy(1);
    EnableGOs();
    EnableAnalytics();
    // Has to follow EnableAnalytics, which limits tracking: if the stored opt-out is 0, this call
    // lifts the limit again.
    RefreshToggleTracking();
    if (sf::SceneManager::ActiveSceneName() == "Privacy") sf::SceneManager::LoadScene("MainMenu");
    SetShown(_startPolicy, false);
}

void PrivacyPolicy::UpdateStartPolicyUI() {
    const bool on = _startPolicyToggle && _startPolicyToggle->IsOn();
    SetShown(_startPolicyArrowA, !on);
    SetShown(_startPolicyArrowB, on);
    if (auto* b = _acceptStartPolicyButton.Get()) b->SetInteractable(on);
    if (auto* g = _acceptStartPolicyButtonCanvasGroup.Get()) g->SetAlpha(on ? 1.f : 0.3f);
}

void PrivacyPolicy::ActivateStartPolicy() {
    // Setting the engine's switches cannot fail, so nothing here can keep the screen away.
    DisableAnalytics();
    SetShown(_startPolicy, true);
    UpdateStartPolicyUI();
}

void PrivacyPolicy::OnButtonOptOutQuit() { sf::Device::Quit(); }

// ---- tracking ----

void PrivacyPolicy::OnToggleTrackingOptOut() {
    // The stored value is the opt-out, not the permission: a ticked toggle stores 1, and
    // RefreshToggleTracking then limits tracking.
    SetOptOut(_optOutToggle && _optOutToggle->IsOn() ? 1 : 0);
    RefreshToggleTracking();
}

void PrivacyPolicy::RefreshToggleTracking() {
    // The toggle is set without notifying: it shows the stored state, it does not change it.
    if (OptOut() == 0) {
        if (auto* t = _optOutToggle.Get()) t->SetIsOnWithoutNotify(false);
        SetTracking(true);
    } else {
        SetTracking(false);
        if (auto* t = _optOutToggle.Get()) t->SetIsOnWithoutNotify(true);
    }
}

void PrivacyPolicy::SetTracking(bool doTrack) {
    // Development runs leave the limit as DisableAnalytics or EnableAnalytics set it, whatever the
    // toggle says.
    if (sf::Device::IsDevelopmentRun()) return;
    // The engine's switch has the opposite sense: doTrack true means limit false.
    sf::Analytics::SetLimitUserTracking(!doTrack);
}

// Withdraws the advert consent along with analytics, so one call covers both. It runs in Awake,
// before Start decides, and needs no stored state.
void PrivacyPolicy::DisableAnalytics() {
    sf::Analytics::SetInitializeOnStartup(false);
    sf::Analytics::SetEnabled(false);
    sf::Analytics::SetPerformanceReporting(false);
    sf::Analytics::SetLimitUserTracking(true);
    sf::Analytics::SetDeviceStatistics(false);
    sf::Ads::SetHasUserConsent(false);
}

// Not the mirror image of DisableAnalytics: performance reporting stays off and tracking stays
// limited, and only RefreshToggleTracking lifts that limit.
void PrivacyPolicy::EnableAnalytics() {
    sf::Analytics::SetInitializeOnStartup(true);
    sf::Analytics::SetEnabled(true);
    sf::Analytics::SetPerformanceReporting(false);
    sf::Analytics::SetLimitUserTracking(true);
    sf::Analytics::SetDeviceStatistics(true);
    sf::Ads::SetHasUserConsent(true);
}

void PrivacyPolicy::EnableGOs() { SetShown(_interstitialIntegrationGO, true); }

// ---- the policy screen and the banner ----

void PrivacyPolicy::ActivatePolicyGUI() {
    // The component's own object comes first, so that whatever sits below it can become visible
    // even if it was switched off.
    gameObject()->SetActive(true);
    SetShown(_UI, true);
    SetShown(_mainText, true);
    SetShown(_policyLinks, false);
    SetShown(_UIBanner, false);
}

void PrivacyPolicy::ClosePolicyGUI() {
    SetShown(_UI, false);
    SetShown(_UIBanner, true);
}

void PrivacyPolicy::OpenPolicyBannerGUI() {
    SetShown(_UI, false);
    SetShown(_UIBanner, true);
}

void PrivacyPolicy::ClosePolicyBannerGUI() { SetShown(_UIBanner, false); }

void PrivacyPolicy::ShowPolicyLinks() {
    SetShown(_mainText, false);
    SetShown(_policyLinks, true);
}

void PrivacyPolicy::ShowMainText() {
    SetShown(_policyLinks, false);
    SetShown(_mainText, true);
}

bool PrivacyPolicy::IsUIActive() const { return Shown(_UI); }

// Covers the start-policy screen as well, which IsUIActive leaves out; the banner counts in
// neither.
bool PrivacyPolicy::IsPolicyActive() const { return Shown(_UI) || (_startPolicy && Shown(_startPolicy)); }

// ---- web pages ----

void PrivacyPolicy::OnButtonLinks() { WebPages::Open("privacyPolicy"); }
void PrivacyPolicy::ButtonGooglePrivacyPolicy() { WebPages::Open("googlePrivacy"); }
void PrivacyPolicy::ButtonChartboostPrivacyPolicy() { WebPages::Open("chartboostPrivacy"); }
void PrivacyPolicy::ButtonVunglePrivacyPolicy() { WebPages::Open("vunglePrivacy"); }
void PrivacyPolicy::ButtonApplovinPrivacyPolicy() { WebPages::Open("applovinPrivacy"); }
void PrivacyPolicy::ButtonFlurryPrivacyPolicy() { WebPages::Open("flurryOptOut"); }
void PrivacyPolicy::ButtonHouseAdsPrivacyPolicy() { WebPages::Open("houseAdsPrivacy"); }

// ---- policy agreement ----

void PrivacyPolicy::AgreePolicy() {
    SetAgreedPolicy(1);
    sf::SceneManager::LoadScene("Game");
}

void PrivacyPolicy::AgreePolicyReset() { SetAgreedPolicy(0); }

void PrivacyPolicy::SetShown(const sf::Ref<sf::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// An object that is itself active but has a switched-off parent counts as not shown.
bool PrivacyPolicy::Shown(const sf::Ref<sf::GameObject>& go) { return go && go->ActiveInHierarchy(); }
