/*
 * Shows a value by moving two anchors of the fill element. Awake and SetValue both go through
 * UpdateFill, which first brings the value into 0 to 1, so one loaded from content is corrected on
 * waking.
 */
#include "platform/gui/Slider.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace sf {

SF_REGISTER_COMPONENT(Slider);

void Slider::Reflect(Reflector& r) {
    r.Field("_value", _value);
    r.Field("_fillRect", _fillRect);
    r.Field("_direction", _direction);
}

void Slider::SetValue(float value) {
    _value = value;
    UpdateFill();
}

GameObject* Slider::Fill() const {
    auto* f = _fillRect.Get();
    return f ? f->gameObject() : nullptr;
}

void Slider::UpdateFill() {
    // Game values such as health run past the bar's ends (and content may hold anything).
    _value = std::isfinite(_value) ? std::clamp(_value, 0.f, 1.f) : 0.f;
    auto* fill = _fillRect.Get();
    if (!fill) return;
    // Starting from the present anchors leaves the axis across the bar as it was. At 0.25,
    // BottomToTop sets y from 0.75 to 1, the lowest quarter.
    glm::vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
    switch (_direction) {
        case SliderDirection::LeftToRight: lo.x = 0.f, hi.x = _value; break;
        case SliderDirection::RightToLeft: lo.x = 1.f - _value, hi.x = 1.f; break;
        case SliderDirection::TopToBottom: lo.y = 0.f, hi.y = _value; break;
        case SliderDirection::BottomToTop: lo.y = 1.f - _value, hi.y = 1.f; break;  // y grows down
    }
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
}

}  // namespace sf
