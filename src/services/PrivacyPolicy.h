#pragma once
// PrivacyPolicy: asks for the player's consent before anything about adverts or analytics
// starts, shows the policy, opens the privacy pages of the game's maker and of its partners, and
// lets the player limit tracking or quit. In the "Privacy" scene a first start shows the
// start-policy screen: the accept button is greyed and unusable until the consent toggle is
// ticked; accepting stores the consent, switches analytics and the advert consent on, starts the
// advert component and goes on to the main menu — which later starts reach at once. In other
// scenes (the menu, the HUDs) it reopens the policy from its banner and, once consent is stored,
// starts the scene's advert component. Every start begins with analytics off, advert consent
// withheld and tracking limited (the opt-out toggle on).
//
// Optional references that are not set are skipped.

#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Toggle.h"
#include "platform/scene/Component.h"

class PrivacyPolicy : public sf::Component {
    SF_COMPONENT(PrivacyPolicy)
public:
    static constexpr const char* AGREED_POLICY = "AGREED_POLICY";
    static constexpr const char* AGREED_START_POLICY = "AGREED_START_POLICY";
    static constexpr const char* OPT_OUT_TOGGLE = "OPT_OUT_TOGGLE";

    void Reflect(sf::Reflector& r) override;
    void Awake() override;
    void Start() override;

    // ---- bound to the screens' controls ----
    void OnClickAcceptStartPolicy();
    void UpdateStartPolicyUI();
    void OnToggleTrackingOptOut();
    void OnButtonOptOutQuit();
    void ActivatePolicyGUI();
    void ClosePolicyGUI();
    /// Hides the policy screen and shows the banner (the arena's pause).
    void OpenPolicyBannerGUI();
    void ClosePolicyBannerGUI();
    /// The policy screen's two sections: the partner links, or the main text.
    void ShowPolicyLinks();
    void ShowMainText();
    void OnButtonLinks();
    void ButtonGooglePrivacyPolicy();
    void ButtonChartboostPrivacyPolicy();
    void ButtonVunglePrivacyPolicy();
    void ButtonApplovinPrivacyPolicy();
    void ButtonFlurryPrivacyPolicy();
    /// The privacy page of the engine's own advert network (the house adverts).
    void ButtonHouseAdsPrivacyPolicy();
    void AgreePolicy();
    static void AgreePolicyReset();

    bool IsUIActive() const;
    bool IsPolicyActive() const;

    /// 1 once the player accepted the start policy.
    static int AgreedStartPolicy();
    static void SetAgreedStartPolicy(int value);

    /// The component of the running scene.
    static inline sf::Ref<PrivacyPolicy> Instance;

    sf::Ref<sf::GameObject> _mainText;
    sf::Ref<sf::GameObject> _policyLinks;
    sf::Ref<sf::GameObject> _UI;
    sf::Ref<sf::GameObject> _UIBanner;
    sf::Ref<sf::GameObject> _startPolicy;
    /// Points at the toggle while it is off.
    sf::Ref<sf::GameObject> _startPolicyArrowA;
    /// Points at the accept button while the toggle is on.
    sf::Ref<sf::GameObject> _startPolicyArrowB;
    sf::Ref<sf::Toggle> _startPolicyToggle;
    sf::Ref<sf::Button> _acceptStartPolicyButton;
    sf::Ref<sf::Toggle> _optOutToggle;
    sf::Ref<sf::CanvasGroup> _acceptStartPolicyButtonCanvasGroup;
    /// Carries the advert component; inactive until consent is known.
    sf::Ref<sf::GameObject> _interstitialIntegrationGO;

private:
    static int AgreedPolicy();
    static void SetAgreedPolicy(int value);
    static int OptOut();
    static void SetOptOut(int value);

    void EnableGOs();
    void DisableAnalytics();
    void EnableAnalytics();
    void RefreshToggleTracking();
    void SetTracking(bool doTrack);
    void ActivateStartPolicy();
    static void SetShown(const sf::Ref<sf::GameObject>& go, bool shown);
    static bool Shown(const sf::Ref<sf::GameObject>& go);
};
