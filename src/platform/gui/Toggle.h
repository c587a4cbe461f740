#pragma once
// Toggle: an on/off control (a check box). A click flips _isOn; every change shows or hides the
// _graphic object (the tick) and runs the _onValueChanged bindings, then the code handlers of
// OnValueChanged with the new state. Bound methods read the state through IsOn.

#include "platform/events/Event.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/UiBinding.h"

#include <vector>

namespace sf {

class Toggle : public Selectable {
    SF_COMPONENT(Toggle)
public:
    void Reflect(Reflector& r) override;
    void Awake() override { ShowGraphic(); }

    bool IsOn() const { return _isOn; }
    /// Changes the state and, if it changed, notifies.
    void SetIsOn(bool on);
    /// Changes the state without notifying (code restoring a stored setting).
    void SetIsOnWithoutNotify(bool on);
    Event<bool> OnValueChanged;

    void OnPointerClick(const PointerEvent&) override;

private:
    void ShowGraphic();
    bool _isOn = false;
    Ref<GameObject> _graphic;  ///< shown while on
    std::vector<UiBinding> _onValueChanged;
};

}  // namespace sf
