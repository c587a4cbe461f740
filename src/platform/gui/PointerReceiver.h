#pragma once
// PointerReceiver: the side of a user-interface component that takes pointer input. The gui
// system finds the topmost raycast target under a pointer, then walks up from it to the first
// object with an enabled receiver of each kind: press receivers get down, up and click, drag
// receivers get begin, drag and end. A receiver that is found but not usable (not interactable,
// or under an opacity group that is not) ignores the pointer and still keeps it from the
// elements beneath. Up and end always reach the receivers that took the down, wherever the
// pointer is released and even if they were hidden meanwhile, so a press never stays stuck.

#include "platform/gui/PointerEvent.h"

namespace sf {

class Component;

class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;

    virtual bool ReceivesPress() const { return false; }
    virtual bool ReceivesDrag() const { return false; }
    /// Takes pointers now (active, enabled, interactable).
    virtual bool AcceptsPointer() const = 0;

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    /// Down and up on the same element.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

    /// Active and enabled, and every opacity group above allows interaction.
    static bool Usable(const Component& c);
};

}  // namespace sf
