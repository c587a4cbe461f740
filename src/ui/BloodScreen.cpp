/*
 * Sets an overlay's opacity to 0.4 on each damage event and lets Update lower it by the elapsed
 * time, so one flash lasts about 0.4 s.
 */
#include "ui/BloodScreen.h"

#include "core/GameModel.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(BloodScreen);

void BloodScreen::Reflect(sf::Reflector& r) { r.Field("_bloodImage", _bloodImage); }

void BloodScreen::OnEnable() { GameModel::OnGetDamage.Add(this, &BloodScreen::SetBlood); }

void BloodScreen::OnDisable() { GameModel::OnGetDamage.Remove(this, &BloodScreen::SetBlood); }

void BloodScreen::Start() {
    if (_bloodImage) _bloodImage->SetAlpha(0.f);
}

void BloodScreen::Update() {
    if (_bloodImage && _bloodImage->Alpha() > 0.f) _bloodImage->SetAlpha(_bloodImage->Alpha() - sf::Time::DeltaTime());
}

void BloodScreen::SetBlood(bool) {
    // Set, not added: a hit during the fade restarts it at 0.4.
    if (_bloodImage) _bloodImage->SetAlpha(FLASH_ALPHA);
}
