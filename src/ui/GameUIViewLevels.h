#pragma once
// GameUIViewLevels: the heads-up display of level mode — health and ammunition bars, the fire
// button, the survival time and the level's number — and its five panels: game, pause, game
// over, level won and campaign complete, exactly one of which shows at a time. The level
// controller switches the panels and the panels' buttons call the controller. The touch controls
// the player steers with come from the arena HUD's GameUIView on the same canvas.

#include "core/WeaponsModel.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Text.h"
#include "platform/scene/Component.h"

class GameUIViewLevels : public sf::Component {
    SF_COMPONENT(GameUIViewLevels)
public:
    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // ---- panels ----
    void DisableUI();
    void SetGameUI();
    void SetUIPause();
    void SetGameWinUI();
    void SetGameCompleteUI();
    void SetGameOverUI();

    void UpdateHealthBar();
    void SetAmmoBarEnabled(bool isEnabled);
    void OnCollectWeapon(WeaponTypes weapon);
    void UpdateWeaponShootButton(WeaponTypes weapon);
    void SetAmmoBarAmmo(float amount);
    void UpdateTimeSurvived();
    void SetTutorialMove() {}

    sf::Ref<sf::Slider> _healthBar;
    sf::Ref<sf::Text> _textTimeSurvived;
    sf::Ref<sf::Slider> _ammoBar;
    sf::Ref<sf::GameObject> _uiGame;
    sf::Ref<sf::GameObject> _uiGameOver;
    sf::Ref<sf::GameObject> _uiGameWin;
    sf::Ref<sf::GameObject> _uiGameComplete;
    sf::Ref<sf::GameObject> _uiGamePause;
    sf::Ref<sf::GameObject> _weaponShootButton;
    /// May be absent.
    sf::Ref<sf::GameObject> _bannerPrivacy;
    /// Labels that read "LEVEL n" for the level being played; may be absent.
    std::vector<sf::Ref<sf::Text>> _levelLabels;

private:
    static void SetActive(const sf::Ref<sf::GameObject>& go, bool active);
    void ShowPanel(const sf::Ref<sf::GameObject>& panel);
};
