#include "player/StickmanWeaponsView.h"

#include "core/GameModel.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(StickmanWeaponsView);

void StickmanWeaponsView::Reflect(sf::Reflector& r) {
    r.Field("_armsGroup", _armsGroup);
    r.Field("_weaponsGroup", _weaponsGroup);
    r.Field("_weaponsFiringEffects", _weaponsFiringEffects);
    r.Field("_isPlayer", _isPlayer);
}

void StickmanWeaponsView::OnEnable() {
    if (_isPlayer) GameModel::OnCollectWeapon.Add(this, &StickmanWeaponsView::SetWeapon);
}

void StickmanWeaponsView::OnDisable() {
    if (_isPlayer) GameModel::OnCollectWeapon.Remove(this, &StickmanWeaponsView::SetWeapon);
}

void StickmanWeaponsView::Start() { WeaponsModel::Init(); }

void StickmanWeaponsView::SetWeapon(WeaponTypes weaponType) {
    // Callers may show a weapon from their own Start, before ours has built the catalogue.
    WeaponsModel::Init();
    if (_weaponsGroup) _weaponsGroup->SetObjectActive(sf::EnumToString(weaponType));
    auto arms = WeaponsModel::WeaponArmsDict.find(weaponType);
    ArmTypes armType = arms != WeaponsModel::WeaponArmsDict.end() ? arms->second : ArmTypes::NoWeapon;
    if (_armsGroup) _armsGroup->SetObjectActive(ARMS + sf::EnumToString(armType));
}

void StickmanWeaponsView::SetWeaponFiring(bool isFiring, bool /*setArmsAnimation*/, WeaponTypes weaponType) {
    // A stop asked for during a pause is dropped on purpose: the frozen frame keeps its flash.
    if (GameModel::ScreenshotMode || sf::Time::TimeScale() == 0.f) return;
    if (_activeFiringEffect) _activeFiringEffect->SetFiringEnabled(false);
    if (!isFiring) return;
    for (auto& effect : _weaponsFiringEffects) {
        if (!effect || effect->WeaponType != weaponType) continue;
        effect->SetFiringEnabled(true);
        _activeFiringEffect = effect;
    }
}
