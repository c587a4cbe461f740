/*
 * Splits opening into a press, which starts the animation and sets _opening, and per-update checks
 * that set _open at its end. Neither flag is ever cleared here, so the rebuild is requested at
 * most once.
 */
#include "world/GateActivator.h"

#include "platform/nav/NavSystem.h"
#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(GateActivator);

void GateActivator::Reflect(sf::Reflector& r) { r.Field("_animator", _animator); }

void GateActivator::OnPress() {
    if (_animator) _animator->Play(OPEN_STATE);
    _opening = true;
}

void GateActivator::OnUpdate() {
    if (!_opening || _open) return;
    // A gate without an animator has nothing to wait for.
    const bool atRest = !_animator || !_animator->IsInState(OPEN_STATE) || _animator->NormalizedTime() >= 1.f;
    if (!atRest) return;
    _open = true;
    // Requested only at rest, since an earlier rebuild could still find the leaf's collider in the
    // way.
    if (auto* nav = sf::NavSystem::Instance()) nav->RequestRebuild();
}
