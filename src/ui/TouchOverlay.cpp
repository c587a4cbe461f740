/*
 * Moves one shared opacity towards shown or hidden each frame, as Wanted decides, and writes it to
 * all the control groups.
 */
#include "ui/TouchOverlay.h"

#include "platform/device/UserOptions.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"

#include <algorithm>

SF_REGISTER_COMPONENT(TouchOverlay);

void TouchOverlay::Reflect(sf::Reflector& r) {
    r.Field("_controls", _controls);
    r.Field("_fadeTime", _fadeTime);
}

bool TouchOverlay::Wanted() {
    const sf::InputDevice last = sf::Input::LastDevice();
    // None counts as touch, so the controls show before any device has been used.
    return sf::UserOptions::ShowTouchControls() || last == sf::InputDevice::None || last == sf::InputDevice::Touch;
}

void TouchOverlay::Start() { SetAlpha(Wanted() ? 1.f : 0.f); }

void TouchOverlay::Update() {
    const float target = Wanted() ? 1.f : 0.f;
    // Exact comparison works because min and max below end precisely on the target.
    if (_alpha == target) return;
    // A fade time of zero or less jumps in one step instead of dividing by zero.
    const float step = _fadeTime > 0.f ? sf::Time::UnscaledDeltaTime() / _fadeTime : 1.f;
    SetAlpha(target > _alpha ? std::min(target, _alpha + step) : std::max(target, _alpha - step));
}

void TouchOverlay::SetAlpha(float alpha) {
    _alpha = alpha;
    for (auto& group : _controls)
        if (group) group->SetAlpha(alpha);
}
