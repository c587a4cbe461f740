/*
 * Turns anchors, pivot, size and offset into rectangles by climbing the parents to the outermost
 * canvas, then laying out each object on the way back down. Nothing is cached, so each query walks
 * the parents again. Only ScreenRectOf leaves canvas units, by multiplying with the canvas's scale
 * factor.
 */
#include "platform/gui/RectTransform.h"

#include "platform/gui/Canvas.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

namespace sf {

SF_REGISTER_COMPONENT(RectTransform);

void RectTransform::Reflect(Reflector& r) {
    r.Field("_anchorMin", _anchorMin);
    r.Field("_anchorMax", _anchorMax);
    r.Field("_pivot", _pivot);
    r.Field("_sizeDelta", _sizeDelta);
    r.Field("_anchoredPosition", _anchoredPosition);
}

Rect RectTransform::LayoutIn(const Rect& parent) const {
    glm::vec2 lo = parent.min + _anchorMin * parent.size;
    glm::vec2 hi = parent.min + _anchorMax * parent.size;
    glm::vec2 size = (hi - lo) + _sizeDelta;
    // With a parent from 0 to 200, anchors 0 and 1, pivot 0.5, sizeDelta -20 and no offset, the
    // size is 180, the pivot lands at 100 and the near edge at 10.
    glm::vec2 pivotAt = lo + (hi - lo) * _pivot + _anchoredPosition;
    return Rect{pivotAt - size * _pivot, size};
}

Rect RectTransform::ScreenRect() const {
    Rect r;
    ScreenRectOf(*gameObject(), r);
    return r;
}

bool RectTransform::CanvasRectOf(const GameObject& go, Rect& out, const Canvas** canvasOut) {
    const GameObject* parent = go.Parent();
    const Canvas* own = go.GetComponent<Canvas>();
    // A canvas with another above it does not end the climb; it is laid out like an ordinary
    // element.
    if (own && !(parent && parent->GetComponentInParent<Canvas>())) {
        out = Rect{glm::vec2(0.f), own->Size()};
        if (canvasOut) *canvasOut = own;
        return true;
    }
    if (!parent || !CanvasRectOf(*parent, out, canvasOut)) return false;
    if (auto* rt = go.GetComponent<RectTransform>()) out = rt->LayoutIn(out);
    return true;
}

bool RectTransform::ScreenRectOf(const GameObject& go, Rect& out) {
    const Canvas* canvas = nullptr;
    if (!CanvasRectOf(go, out, &canvas)) {
        out = Rect{};
        return false;
    }
    out = out.Scaled(canvas->ScaleFactor());
    return true;
}

}  // namespace sf
