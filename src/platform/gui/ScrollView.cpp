/*
 * Keeps a content element shifted by a clamped offset behind a viewport. OnDrag and ScrollIntoView
 * work out a wanted offset and hand it to SetContentOffset, which clamps it and writes its
 * negative as the content's anchored position. The limits are computed from the current rectangles
 * on each call.
 */
#include "platform/gui/ScrollView.h"

#include "platform/gui/Canvas.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace sf {

SF_REGISTER_COMPONENT(ScrollView);

void ScrollView::Reflect(Reflector& r) {
    r.Field("_content", _content);
    r.Field("_horizontal", _horizontal);
    r.Field("_vertical", _vertical);
    r.Field("_contentOffset", _contentOffset);
}

glm::vec2 ScrollView::MaxOffset() const {
    Rect view, content;
    auto* c = _content.Get();
    if (!c || !RectTransform::CanvasRectOf(*gameObject(), view) || !RectTransform::CanvasRectOf(*c->gameObject(), content))
        return glm::vec2(0.f);
    return glm::max(content.size - view.size, glm::vec2(0.f));
}

void ScrollView::SetContentOffset(glm::vec2 offset) {
    glm::vec2 hi = MaxOffset();
    // The finite test is needed because std::clamp lets a NaN through. With a view 300 high and
    // content 500 high the limit is 200, so 250 becomes 200.
    auto axis = [](float v, float max, bool on) { return on && std::isfinite(v) ? std::clamp(v, 0.f, max) : 0.f; };
    _contentOffset = {axis(offset.x, hi.x, _horizontal), axis(offset.y, hi.y, _vertical)};
    if (auto* c = _content.Get()) c->SetAnchoredPosition(-_contentOffset);
}

void ScrollView::ScrollIntoView(const GameObject& element) {
    Rect view, rect;
    if (!RectTransform::CanvasRectOf(*gameObject(), view) || !RectTransform::CanvasRectOf(element, rect)) return;
    // In a view from 0 to 100, an element from 120 to 150 adds 50. SetContentOffset then drops the
    // change on an axis that does not scroll.
    glm::vec2 offset = _contentOffset;
    for (int axis = 0; axis < 2; ++axis) {
        // Too far down (or right): bring its far edge in; too far up: bring its near edge in.
        if (rect.Max()[axis] > view.Max()[axis]) offset[axis] += rect.Max()[axis] - view.Max()[axis];
        if (rect.min[axis] < view.min[axis]) offset[axis] -= view.min[axis] - rect.min[axis];
    }
    SetContentOffset(offset);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    // Only the canvas is wanted here: its scale factor turns the drag into canvas units, so at
    // scale 2 a delta of 10 scrolls by 5.
    const Canvas* canvas = nullptr;
    Rect ignored;
    if (!RectTransform::CanvasRectOf(*gameObject(), ignored, &canvas)) return;
    // Dragging up shows what lies further down: the content follows the finger.
    SetContentOffset(_contentOffset - e.delta / canvas->ScaleFactor());
}

}  // namespace sf
