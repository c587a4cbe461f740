#pragma once
// RectTransform: where a user-interface element sits inside its parent's rectangle. All values
// are canvas units with the origin at the top left and y growing down:
//   anchors   fractions of the parent's rectangle (0,0 top left, 1,1 bottom right); equal
//             anchors pin a point, different ones stretch with the parent
//   sizeDelta the size added to the span between the anchors (the size itself when they meet)
//   pivot     the point of the element (fractions of its own size) that anchoredPosition places
//   anchoredPosition  the pivot's offset from the anchor point (the pivot-weighted point between
//             the anchors); positive y moves down
// An object under a canvas without a RectTransform takes its parent's rectangle. The object's
// Transform plays no part in the layout.

#include "platform/gui/Rect.h"
#include "platform/scene/Component.h"

#include <glm/glm.hpp>

namespace sf {

class Canvas;

class RectTransform : public Component {
    SF_COMPONENT(RectTransform)
public:
    void Reflect(Reflector& r) override;

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchorMin(glm::vec2 a) { _anchorMin = a; }
    void SetAnchorMax(glm::vec2 a) { _anchorMax = a; }
    void SetPivot(glm::vec2 p) { _pivot = p; }
    void SetSizeDelta(glm::vec2 s) { _sizeDelta = s; }
    void SetAnchoredPosition(glm::vec2 p) { _anchoredPosition = p; }

    /// This element's rectangle inside a parent rectangle (canvas units).
    Rect LayoutIn(const Rect& parent) const;
    /// The rectangle in screen pixels; an empty rectangle when not under an active canvas.
    Rect ScreenRect() const;

    /// An object's rectangle in canvas units through its parents, and the canvas it lies on;
    /// false when no canvas is above it.
    static bool CanvasRectOf(const GameObject& go, Rect& out, const Canvas** canvas = nullptr);
    /// The same in screen pixels.
    static bool ScreenRectOf(const GameObject& go, Rect& out);

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.f};
    glm::vec2 _anchoredPosition{0.f};
};

}  // namespace sf
