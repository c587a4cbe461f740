#pragma once
// Button: a control that clicks when a pointer goes down and comes up on it while it is usable.
// The content bindings in _onClick run first, then the code handlers of OnClick.

#include "platform/events/Event.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/UiBinding.h"

#include <vector>

namespace sf {

class Button : public Selectable {
    SF_COMPONENT(Button)
public:
    void Reflect(Reflector& r) override;

    /// Code handlers of a click, after the content bindings.
    Event<> OnClick;
    /// Clicks as a tap would, if the button is usable; false otherwise.
    bool Click();
    const std::vector<UiBinding>& Bindings() const { return _onClick; }
    void AddBinding(UiBinding b) { _onClick.push_back(std::move(b)); }

    void OnPointerClick(const PointerEvent&) override { Click(); }

private:
    std::vector<UiBinding> _onClick;
};

}  // namespace sf
