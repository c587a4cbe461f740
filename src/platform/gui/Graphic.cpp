/*
 * Supplies the reflected fields that graphics share and an opacity whose own part is clamped
 * before the groups' product multiplies it.
 */
#include "platform/gui/Graphic.h"

#include "platform/gui/CanvasGroup.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace sf {

void Graphic::Reflect(Reflector& r) {
    r.Field("_color", _color);
    r.Field("_raycastTarget", _raycastTarget);
}

float Graphic::EffectiveAlpha() const { return std::clamp(_color.a, 0.f, 1.f) * CanvasGroup::AlphaOf(*gameObject()); }

}  // namespace sf
