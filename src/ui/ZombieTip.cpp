/*
 * Hides the tip at Start, publishes it through Instance and shows it on request.
 */
#include "ui/ZombieTip.h"

#include "core/GameModel.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(ZombieTip);

namespace {
// Runs during static initialisation; the comma expression yields true only to give the constant a
// value. The hook clears Instance when GameModel runs its reset hooks.
[[maybe_unused]] const bool resetHook = (GameModel::AddResetHook([] { ZombieTip::Instance.Reset(); }), true);
}  // namespace

void ZombieTip::Reflect(sf::Reflector& r) {
    r.Field("_visuals", _visuals);
    r.Method("ShowTip", &ZombieTip::ShowTip);
}

void ZombieTip::Start() {
    if (_visuals) _visuals->SetActive(false);
    Instance.Reset(this);
}

void ZombieTip::ShowTip() {
    if (_visuals) _visuals->SetActive(true);
}
