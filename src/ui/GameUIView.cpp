/*
 * Keeps the arena display in step with GameModel by two routes. Events drive health, kills, coins
 * and weapon changes, while Update polls ammunition, food, scores and the clock each frame. Start
 * fills the labels once and arranges the bars by team: team 0 plays on the zombie bar and has no
 * food or ammunition bar. Panel switches go through DisableUI first, so one panel replaces
 * another. The small static helpers at the end accept unset references, which lets a scene leave
 * widgets out.
 */
#include "ui/GameUIView.h"

#include "core/GameModel.h"
#include "core/WeaponsModel.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "ui/HudText.h"

SF_REGISTER_COMPONENT(GameUIView);

namespace {
// Bars below this read as empty and show no sliver of fill.
constexpr float EMPTY_BAR = 0.01f;

// Runs during static initialization, and the comma expression only gives the call a value to
// store. The hook clears Instance on a model reset, so no HUD from before the reset stays
// reachable through it.
[[maybe_unused]] const bool resetHook = (GameModel::AddResetHook([] { GameUIView::Instance.Reset(); }), true);
}  // namespace

void GameUIView::Reflect(sf::Reflector& r) {
    r.Field("_healthBar", _healthBar);
    r.Field("_healthBarZombie", _healthBarZombie);
    r.Field("_foodBar", _foodBar);
    r.Field("_foodBarEmpty", _foodBarEmpty);
    r.Field("_youAreHungryUI", _youAreHungryUI);
    r.Field("_textTimeSurvived", _textTimeSurvived);
    r.Field("_ammoBar", _ammoBar);
    r.Field("_uiGame", _uiGame);
    r.Field("_uiGameOver", _uiGameOver);
    r.Field("_weaponShootButton", _weaponShootButton);
    r.Field("_bannerPrivacy", _bannerPrivacy);
    r.Field("_uiGamePause", _uiGamePause);
    r.Field("_labelStickmanKills", _labelStickmanKills);
    r.Field("_labelZombieKills", _labelZombieKills);
    r.Field("_friendlySpeechAnimator", _friendlySpeechAnimator);
    r.Field("_imageFriendlySpeech", _imageFriendlySpeech);
    r.Field("_textVersion", _textVersion);
    r.Field("_scoreRedText", _scoreRedText);
    r.Field("_scoreBlueText", _scoreBlueText);
    r.Field("_matchTimeText", _matchTimeText);
    r.Field("_xpSlider", _xpSlider);
    r.Field("_levelText", _levelText);
    r.Field("_colorXpSlider", _colorXpSlider);
    r.Field("_colorLevelText", _colorLevelText);
    r.Field("_colorXpSliderWhite", _colorXpSliderWhite);
    r.Field("_colorLevelTextWhite", _colorLevelTextWhite);
    r.Field("ButtonShootGO", ButtonShootGO);
    r.Field("ButtonTurnGO", ButtonTurnGO);
    r.Field("SliderLR", SliderLR);
    r.Field("Joytstick", Joytstick);
    r.Field("_coinsText", _coinsText);
    r.Method("DisableUI", &GameUIView::DisableUI);
    r.Method("SetGameUI", &GameUIView::SetGameUI);
    r.Method("SetUIPause", &GameUIView::SetUIPause);
    r.Method("SetGameOverUI", &GameUIView::SetGameOverUI);
    r.Method("UpdateTimeSurvived", &GameUIView::UpdateTimeSurvived);
    r.Method("SetFriendlySpeech", &GameUIView::SetFriendlySpeech);
    // UpdateLevelNXp passes this same string to Invoke, so rename the two together.
    r.Method("ResetLevelTextColors", &GameUIView::ResetLevelTextColors);
    r.Method("OnButtonVersion", &GameUIView::OnButtonVersion);
}

// Collecting a weapon has two independent listeners, one for the ammunition bar and one for the
// fire button. Each Add here needs its matching Remove in OnDisable, or the model would go on
// calling a disabled HUD.
void GameUIView::OnEnable() {
    GameModel::OnHealthChanged.Add(this, &GameUIView::UpdateHealthBar);
    GameModel::OnCollectWeapon.Add(this, &GameUIView::OnCollectWeapon);
    GameModel::OnCollectWeapon.Add(this, &GameUIView::UpdateWeaponShootButton);
    GameModel::OnKillStickman.Add(this, &GameUIView::UpdateStickmenKills);
    GameModel::OnKillZombie.Add(this, &GameUIView::UpdateZombieKills);
    GameModel::OnCollectCoins.Add(this, &GameUIView::UpdateCoinsText);
}

void GameUIView::OnDisable() {
    GameModel::OnHealthChanged.Remove(this, &GameUIView::UpdateHealthBar);
    GameModel::OnCollectWeapon.Remove(this, &GameUIView::OnCollectWeapon);
    GameModel::OnCollectWeapon.Remove(this, &GameUIView::UpdateWeaponShootButton);
    GameModel::OnKillStickman.Remove(this, &GameUIView::UpdateStickmenKills);
    GameModel::OnKillZombie.Remove(this, &GameUIView::UpdateZombieKills);
    GameModel::OnCollectCoins.Remove(this, &GameUIView::UpdateCoinsText);
}

// Publishes the HUD, then pulls every value once, because the events report only later changes.
// The first health refresh runs before the team choice below and so still writes to _healthBar as
// the scene assigned it; a team 0 player's zombie bar gets its value from Update.
void GameUIView::Start() {
    Instance.Reset(this);
    UpdateHealthBar();
    SetAmmoBarEnabled(false);
    UpdateWeaponShootButton(GameModel::ActiveWeapon);
    UpdateStickmenKills();
    UpdateZombieKills();
    UpdateCoinsText();

    // The clock wears the player's team colour: blue for blue and zombie players.
    const auto& teamLabel = GameModel::PlayerTeam == 2 ? _scoreRedText : _scoreBlueText;
    // The colour is read from the score label, so retinting that label in the scene retints the
    // clock too.
    if (_matchTimeText && teamLabel) _matchTimeText->SetColor(teamLabel->GetColor());

    if (GameModel::PlayerTeam != 0) {
        SetSliderActive(_healthBarZombie, false);
    } else {
        // Must come before the reassignment below; afterwards _healthBar names the zombie bar and
        // this call would hide the wrong one.
        SetSliderActive(_healthBar, false);
        // For the rest of the scene every health update goes to the zombie bar.
        _healthBar = _healthBarZombie;
        // Stays hidden, since UpdateFoodBar returns early for team 0 and SetAmmoBarEnabled refuses
        // to show its bar for that team.
        SetSliderActive(_foodBar, false);
        SetSliderActive(_ammoBar, false);
    }
}

// The early return also holds back scores, clock and food, not just the ammunition value.
void GameUIView::Update() {
    // Until the weapon catalogue exists there is no full load to divide by.
    if (!WeaponsModel::IsInited()) return;

    if (GameModel::PlayerTeam != 0) {
        // A weapon without a full load (the sniper rifle) shows a full bar while it has rounds.
        if (_ammoBar) _ammoBar->SetValue(WeaponsModel::AmmoFraction(GameModel::ActiveWeapon, GameModel::Ammo));
        UpdateFoodBar();
    } else {
        // The zombie's decay changes health without an event.
        UpdateHealthBar();
    }

    if (_scoreRedText) _scoreRedText->SetText("RED:" + std::to_string(GameModel::ScoreRed));
    if (_scoreBlueText) _scoreBlueText->SetText("BLUE:" + std::to_string(GameModel::ScoreBlue));
    if (_matchTimeText) _matchTimeText->SetText(HudText::MatchClock(GameModel::MatchTimer));
}

// Touches only the three panels. The privacy banner is separate: the pause and game-over switches
// hide it, and SetGameUI does not bring it back.
void GameUIView::DisableUI() {
    SetActive(_uiGame, false);
    SetActive(_uiGameOver, false);
    SetActive(_uiGamePause, false);
}

void GameUIView::SetGameUI() {
    DisableUI();
    SetActive(_uiGame, true);
}

void GameUIView::SetUIPause() {
    DisableUI();
    SetActive(_bannerPrivacy, false);
    SetActive(_uiGamePause, true);
}

void GameUIView::SetGameOverUI() {
    DisableUI();
    SetActive(_bannerPrivacy, false);
    SetActive(_uiGameOver, true);
}

// Not polled by Update, so the label changes only when this is called. A time of 12.34 reads
// "12.3" under the heading.
void GameUIView::UpdateTimeSurvived() {
    if (_textTimeSurvived) _textTimeSurvived->SetText("Survived\n" + HudText::Seconds(GameModel::TimeSurvived));
}

void GameUIView::SetFriendlySpeech() {
    if (_imageFriendlySpeech) _imageFriendlySpeech->SetEnabled(true);
    if (_friendlySpeechAnimator) _friendlySpeechAnimator->Play("SpeechFriendly", 0, 0.f);
}

// The team test sits here so that a weapon pickup cannot bring the bar back for team 0; for them
// even a true argument hides it.
void GameUIView::SetAmmoBarEnabled(bool isEnabled) { SetSliderActive(_ammoBar, isEnabled && GameModel::PlayerTeam != 0); }

// For players outside team 0 the value lasts only until the next Update, which writes the fraction
// from the weapon catalogue again.
void GameUIView::SetAmmoBarAmmo(float amount) {
    if (_ammoBar) _ammoBar->SetValue(amount);
}

void GameUIView::OnCollectWeapon(WeaponTypes weapon) {
    SetAmmoBarEnabled(weapon != WeaponTypes::Pistol1 && weapon != WeaponTypes::Pistol2);
}

// The button goes away only for an unarmed player outside team 0. Team 0 keeps it even with
// WeaponTypes::None.
void GameUIView::UpdateWeaponShootButton(WeaponTypes weapon) {
    SetActive(_weaponShootButton, !(weapon == WeaponTypes::None && GameModel::PlayerTeam != 0));
}

void GameUIView::UpdateHealthBar() {
    if (!_healthBar) return;
    _healthBar->SetValue(GameModel::Health());
    // Health of 0.005 hides the fill while the bar itself stays; exactly 0.01 still shows it.
    SetFillActive(_healthBar, GameModel::Health() >= EMPTY_BAR);
}

// Has three outcomes. Without health the bar is hidden and the markers keep their last state. With
// health and food the fill shows and both markers are off. With health 0.5 and food 0.005 the bar
// stays, its fill goes and both markers come on.
void GameUIView::UpdateFoodBar() {
    if (GameModel::PlayerTeam == 0 || !_foodBar) return;
    _foodBar->SetValue(GameModel::Food());
    // Without health the whole bar goes; it comes back should health return (a console or
    // god-mode revival, or a refresh that runs before the match has filled the bars).
    const bool alive = GameModel::Health() > 0.f;
    SetSliderActive(_foodBar, alive);
    if (!alive) return;
    const bool hasFood = GameModel::Food() >= EMPTY_BAR;
    SetFillActive(_foodBar, hasFood);
    SetActive(_foodBarEmpty, !hasFood);
    SetActive(_youAreHungryUI, !hasFood);
}

void GameUIView::UpdateStickmenKills() {
    if (_labelStickmanKills) _labelStickmanKills->SetNumber(GameModel::StickmenKilled);
    // Kills are what refresh level and experience here, so both kill handlers end with this call.
    // Start calls both handlers, so the flash also plays when the scene begins.
    UpdateLevelNXp();
}

void GameUIView::UpdateZombieKills() {
    if (_labelZombieKills) _labelZombieKills->SetNumber(GameModel::ZombiesKilled());
    UpdateLevelNXp();
}

void GameUIView::UpdateCoinsText() {
    if (_coinsText) _coinsText->SetText(std::to_string(GameModel::Coins()));
}

// Writes the new values, then switches to the flash colours until the delayed reset. Kills at 0
// and 0.2 seconds reset at 0.33 and 0.53, so the second flash is cut to 0.13 seconds by the first
// reset.
void GameUIView::UpdateLevelNXp() {
    if (_xpSlider) _xpSlider->SetValue(GameModel::Xp());
    if (_levelText) _levelText->SetText("LVL " + std::to_string(GameModel::Level()));
    SetFillColor(_xpSlider, _colorXpSliderWhite);
    if (_levelText) _levelText->SetColor(_colorLevelTextWhite);
    // Overlapping flashes each schedule their own reset; the last one leaves the normal colours.
    Invoke("ResetLevelTextColors", XP_FLASH_TIME);
}

void GameUIView::ResetLevelTextColors() {
    SetFillColor(_xpSlider, _colorXpSlider);
    if (_levelText) _levelText->SetColor(_colorLevelText);
}

void GameUIView::OnButtonVersion() {
    if (_textVersion) _textVersion->SetText(GameModel::GameVersion());
}

void GameUIView::SetActive(const sf::Ref<sf::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Switches the slider's whole object, frame included, whereas SetFillActive removes only the
// coloured part and leaves an empty frame.
void GameUIView::SetSliderActive(const sf::Ref<sf::Slider>& bar, bool active) {
    if (bar) bar->gameObject()->SetActive(active);
}

void GameUIView::SetFillActive(const sf::Ref<sf::Slider>& bar, bool active) {
    if (auto* fill = bar ? bar->Fill() : nullptr) fill->SetActive(active);
}

// Each link may be missing: the bar, its fill object or an Image on that object. Any gap leaves
// the colours as they are.
void GameUIView::SetFillColor(const sf::Ref<sf::Slider>& bar, const sf::Color& color) {
    auto* fill = bar ? bar->Fill() : nullptr;
    if (auto* image = fill ? fill->GetComponent<sf::Image>() : nullptr) image->SetColor(color);
}
