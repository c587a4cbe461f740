/*
 * Shows level mode's state without any team distinction. Health and weapon changes arrive as
 * events, ammunition is polled each frame, and the level number is written once in Start. The
 * panel setters clear all five panels before showing one, and all but SetGameUI share ShowPanel,
 * which also takes the privacy banner away. The survival time changes only when UpdateTimeSurvived
 * is called.
 */
#include "ui/GameUIViewLevels.h"

#include "core/GameModel.h"
#include "platform/reflect/Reflector.h"
#include "ui/HudText.h"

SF_REGISTER_COMPONENT(GameUIViewLevels);

void GameUIViewLevels::Reflect(sf::Reflector& r) {
    r.Field("_healthBar", _healthBar);
    r.Field("_textTimeSurvived", _textTimeSurvived);
    r.Field("_ammoBar", _ammoBar);
    r.Field("_uiGame", _uiGame);
    r.Field("_uiGameOver", _uiGameOver);
    r.Field("_uiGameWin", _uiGameWin);
    r.Field("_uiGameComplete", _uiGameComplete);
    r.Field("_uiGamePause", _uiGamePause);
    r.Field("_weaponShootButton", _weaponShootButton);
    r.Field("_bannerPrivacy", _bannerPrivacy);
    r.Field("_levelLabels", _levelLabels);
    r.Method("DisableUI", &GameUIViewLevels::DisableUI);
    r.Method("SetGameUI", &GameUIViewLevels::SetGameUI);
    r.Method("SetUIPause", &GameUIViewLevels::SetUIPause);
    r.Method("SetGameWinUI", &GameUIViewLevels::SetGameWinUI);
    r.Method("SetGameCompleteUI", &GameUIViewLevels::SetGameCompleteUI);
    r.Method("SetGameOverUI", &GameUIViewLevels::SetGameOverUI);
    r.Method("UpdateHealthBar", &GameUIViewLevels::UpdateHealthBar);
    r.Method("UpdateTimeSurvived", &GameUIViewLevels::UpdateTimeSurvived);
    // The method has an empty body; registering it keeps the name available to whatever looks it
    // up by string.
    r.Method("SetTutorialMove", &GameUIViewLevels::SetTutorialMove);
}

// Mirrors OnDisable entry for entry. A handler added here must be removed there, or it would still
// be called while the HUD is disabled.
void GameUIViewLevels::OnEnable() {
    GameModel::OnHealthChanged.Add(this, &GameUIViewLevels::UpdateHealthBar);
    GameModel::OnCollectWeapon.Add(this, &GameUIViewLevels::OnCollectWeapon);
    GameModel::OnCollectWeapon.Add(this, &GameUIViewLevels::UpdateWeaponShootButton);
}

void GameUIViewLevels::OnDisable() {
    GameModel::OnHealthChanged.Remove(this, &GameUIViewLevels::UpdateHealthBar);
    GameModel::OnCollectWeapon.Remove(this, &GameUIViewLevels::OnCollectWeapon);
    GameModel::OnCollectWeapon.Remove(this, &GameUIViewLevels::UpdateWeaponShootButton);
}

// Pulls the current state, since events report only later changes. The ammunition bar starts
// hidden until a weapon other than the two pistols is collected.
void GameUIViewLevels::Start() {
    UpdateHealthBar();
    SetAmmoBarEnabled(false);
    UpdateWeaponShootButton(GameModel::ActiveWeapon);
    // LevelIndex is printed unchanged, so index 3 reads "LEVEL 3". Nothing rewrites these labels
    // later, so the index must be set before Start.
    for (auto& label : _levelLabels)
        if (label) label->SetText("LEVEL " + std::to_string(GameModel::LevelIndex));
}

// AmmoFraction needs the weapon catalogue, so the bar keeps its old value until that is ready. The
// value is also written while the bar is hidden, so it is current when shown.
void GameUIViewLevels::Update() {
    if (!WeaponsModel::IsInited() || !_ammoBar) return;
    _ammoBar->SetValue(WeaponsModel::AmmoFraction(GameModel::ActiveWeapon, GameModel::Ammo));
}

void GameUIViewLevels::DisableUI() {
    // Loops over addresses so that the references are not copied into the list. A new panel must
    // be added here, or it would stay visible behind the next one.
    for (auto* panel : {&_uiGame, &_uiGameOver, &_uiGameWin, &_uiGameComplete, &_uiGamePause}) SetActive(*panel, false);
}

void GameUIViewLevels::SetGameUI() {
    DisableUI();
    SetActive(_uiGame, true);
}

// The banner is hidden for good as far as this class goes, because SetGameUI does not show it
// again.
void GameUIViewLevels::ShowPanel(const sf::Ref<sf::GameObject>& panel) {
    DisableUI();
    SetActive(_bannerPrivacy, false);
    SetActive(panel, true);
}

void GameUIViewLevels::SetUIPause() { ShowPanel(_uiGamePause); }
void GameUIViewLevels::SetGameWinUI() { ShowPanel(_uiGameWin); }
void GameUIViewLevels::SetGameCompleteUI() { ShowPanel(_uiGameComplete); }
void GameUIViewLevels::SetGameOverUI() { ShowPanel(_uiGameOver); }

void GameUIViewLevels::UpdateHealthBar() {
    // Unlike the arena's, this bar keeps its fill object even when empty.
    if (_healthBar) _healthBar->SetValue(GameModel::Health());
}

void GameUIViewLevels::SetAmmoBarEnabled(bool isEnabled) {
    if (_ammoBar) _ammoBar->gameObject()->SetActive(isEnabled);
}

void GameUIViewLevels::OnCollectWeapon(WeaponTypes weapon) {
    SetAmmoBarEnabled(weapon != WeaponTypes::Pistol1 && weapon != WeaponTypes::Pistol2);
}

// Unlike the arena's version there is no team exception: no weapon means no fire button.
void GameUIViewLevels::UpdateWeaponShootButton(WeaponTypes weapon) { SetActive(_weaponShootButton, weapon != WeaponTypes::None); }

// Holds only until the next Update with a ready catalogue, which overwrites it.
void GameUIViewLevels::SetAmmoBarAmmo(float amount) {
    if (_ammoBar) _ammoBar->SetValue(amount);
}

void GameUIViewLevels::UpdateTimeSurvived() {
    if (_textTimeSurvived) _textTimeSurvived->SetText("Survived\n" + HudText::Seconds(GameModel::TimeSurvived));
}

void GameUIViewLevels::SetActive(const sf::Ref<sf::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
