/*
 * Holds an on/off state and keeps the graphic object's visibility in step with it. A click goes
 * through SetIsOn, which notifies only on a real change.
 */
#include "platform/gui/Toggle.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

namespace sf {

SF_REGISTER_COMPONENT(Toggle);

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("_isOn", _isOn);
    r.Field("_graphic", _graphic);
    r.Field("_onValueChanged", _onValueChanged);
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    // State and graphic change before anyone is told, so handlers already see the new value.
    SetIsOnWithoutNotify(on);
    InvokeAll(_onValueChanged);
    OnValueChanged.Raise(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::ShowGraphic() {
    if (auto* g = _graphic.Get()) g->SetActive(_isOn);
}

}  // namespace sf
