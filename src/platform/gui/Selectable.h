#pragma once
// Selectable: the base of the controls that react to presses (buttons, toggles). _interactable
// is the control's own usable flag; an opacity group above can switch it off as well.

#include "platform/gui/PointerReceiver.h"
#include "platform/scene/Component.h"

namespace sf {

class Selectable : public Component, public PointerReceiver {
public:
    void Reflect(Reflector& r) override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    /// Usable now: its own flag, active and enabled, and no opacity group above forbids it.
    bool IsInteractable() const { return _interactable && Usable(*this); }

    bool ReceivesPress() const override { return true; }
    bool AcceptsPointer() const override { return IsInteractable(); }

protected:
    bool _interactable = true;
};

}  // namespace sf
