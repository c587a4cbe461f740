#pragma once
// GameUIView: the heads-up display of the arena. It shows the player's bars (health, food,
// ammunition, experience), the kill, coin and level labels, the team scores and match clock and
// the survival time; switches between the game, pause and game-over panels; shows the speech
// bubble; and publishes the touch controls (fire button, turn button, turn strip, joystick) that
// the player controllers hook their handlers into. It follows the game model through its events
// and a per-frame read, and never changes the model.

#include "core/WeaponsModel.h"
#include "platform/anim/Animator.h"
#include "platform/gui/Image.h"
#include "platform/gui/Joystick.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Text.h"
#include "platform/scene/Component.h"
#include "ui/KillsStatsLabel.h"

class GameUIView : public sf::Component {
    SF_COMPONENT(GameUIView)
public:
    /// Seconds the experience bar and level label stay in their flash colours after a kill.
    static constexpr float XP_FLASH_TIME = 0.33f;

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // ---- panels ----
    void DisableUI();
    void SetGameUI();
    void SetUIPause();
    void SetGameOverUI();

    void UpdateTimeSurvived();
    void SetFriendlySpeech();
    void SetAmmoBarEnabled(bool isEnabled);
    void SetAmmoBarAmmo(float amount);
    void OnCollectWeapon(WeaponTypes weapon);
    void UpdateWeaponShootButton(WeaponTypes weapon);
    void UpdateHealthBar();
    void UpdateStickmenKills();
    void UpdateZombieKills();
    void UpdateCoinsText();
    void UpdateLevelNXp();
    void ResetLevelTextColors();
    void OnButtonVersion();

    /// The HUD of the running arena; set before its first frame, reads null once it is gone.
    static inline sf::Ref<GameUIView> Instance;

    sf::Ref<sf::Slider> _healthBar;
    sf::Ref<sf::Slider> _healthBarZombie;
    sf::Ref<sf::Slider> _foodBar;
    /// Shown in place of the food fill once food has run out.
    sf::Ref<sf::GameObject> _foodBarEmpty;
    sf::Ref<sf::GameObject> _youAreHungryUI;
    sf::Ref<sf::Text> _textTimeSurvived;
    sf::Ref<sf::Slider> _ammoBar;
    sf::Ref<sf::GameObject> _uiGame;
    sf::Ref<sf::GameObject> _uiGameOver;
    sf::Ref<sf::GameObject> _weaponShootButton;
    /// May be absent.
    sf::Ref<sf::GameObject> _bannerPrivacy;
    sf::Ref<sf::GameObject> _uiGamePause;
    sf::Ref<KillsStatsLabel> _labelStickmanKills;
    sf::Ref<KillsStatsLabel> _labelZombieKills;
    sf::Ref<sf::Animator> _friendlySpeechAnimator;
    sf::Ref<sf::Image> _imageFriendlySpeech;
    sf::Ref<sf::Text> _textVersion;
    sf::Ref<sf::Text> _scoreRedText;
    sf::Ref<sf::Text> _scoreBlueText;
    sf::Ref<sf::Text> _matchTimeText;
    sf::Ref<sf::Slider> _xpSlider;
    sf::Ref<sf::Text> _levelText;
    sf::Color _colorXpSlider{0.2f, 0.8f, 1.f, 1.f};
    sf::Color _colorLevelText{1.f, 1.f, 1.f, 1.f};
    sf::Color _colorXpSliderWhite{1.f, 1.f, 1.f, 1.f};
    sf::Color _colorLevelTextWhite{1.f, 0.95f, 0.4f, 1.f};

    // Touch controls the player controllers attach to.
    sf::Ref<sf::GameObject> ButtonShootGO;
    sf::Ref<sf::GameObject> ButtonTurnGO;
    sf::Ref<sf::GameObject> SliderLR;
    sf::Ref<sf::Joystick> Joytstick;

    sf::Ref<sf::Text> _coinsText;

private:
    void UpdateFoodBar();
    static void SetActive(const sf::Ref<sf::GameObject>& go, bool active);
    static void SetSliderActive(const sf::Ref<sf::Slider>& bar, bool active);
    static void SetFillActive(const sf::Ref<sf::Slider>& bar, bool active);
    static void SetFillColor(const sf::Ref<sf::Slider>& bar, const sf::Color& color);
};
