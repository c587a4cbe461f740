/*
 * Reflects the click bindings after the base class's own fields and turns a click into calls,
 * refusing it while the control is not interactable.
 */
#include "platform/gui/Button.h"

#include "platform/reflect/Reflector.h"

namespace sf {

SF_REGISTER_COMPONENT(Button);

void Button::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("_onClick", _onClick);
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    InvokeAll(_onClick);
    OnClick.Raise();
    return true;
}

}  // namespace sf
