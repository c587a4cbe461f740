#pragma once
// ScrollView: a viewport (this element's rectangle) over a larger content element that a drag
// moves. The content should be anchored and pivoted at its top left (anchors and pivot 0,0);
// the content offset is how far it is scrolled, in canvas units, from (0, 0) to the part of the
// content that does not fit, and a drag moves the content with the pointer. Buttons inside still
// click: presses and drags are routed separately. What lies outside the viewport is clipped.

#include "platform/gui/PointerReceiver.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Component.h"

namespace sf {

class ScrollView : public Component, public PointerReceiver {
    SF_COMPONENT(ScrollView)
public:
    void Reflect(Reflector& r) override;
    void Awake() override { SetContentOffset(_contentOffset); }

    glm::vec2 ContentOffset() const { return _contentOffset; }
    /// Clamped to 0..MaxOffset on the axes that scroll; the other axis stays at 0.
    void SetContentOffset(glm::vec2 offset);
    /// How far the content can scroll: its size beyond the viewport's, never negative.
    glm::vec2 MaxOffset() const;
    /// Scrolls as little as needed for the element (under the content) to lie inside the view.
    void ScrollIntoView(const GameObject& element);

    bool ReceivesDrag() const override { return true; }
    bool AcceptsPointer() const override { return Usable(*this); }
    void OnDrag(const PointerEvent& e) override;

private:
    Ref<RectTransform> _content;
    bool _horizontal = false;
    bool _vertical = true;
    glm::vec2 _contentOffset{0.f};
};

}  // namespace sf
