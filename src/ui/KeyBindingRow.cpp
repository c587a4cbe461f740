/*
 * Puts the state a caller passes to Show onto the row's texts, button and field colour, and sends
 * a click on the keys back to the panel with the row's index. The row stores no binding, so a
 * change appears only with the next Show.
 */
#include "ui/KeyBindingRow.h"

#include "platform/gui/Image.h"
#include "platform/reflect/Reflector.h"
#include "ui/ControlsPanel.h"

SF_REGISTER_COMPONENT(KeyBindingRow);

void KeyBindingRow::Reflect(sf::Reflector& r) {
    r.Field("_action", _action);
    r.Field("_keys", _keys);
    r.Field("_pad", _pad);
    r.Field("_keysButton", _keysButton);
    r.Field("_keysBackground", _keysBackground);
    r.Field("_colorKeys", _colorKeys);
    r.Field("_colorListening", _colorListening);
    r.Field("_colorFixed", _colorFixed);
    r.Method("OnKeysClicked", &KeyBindingRow::OnKeysClicked);
}

void KeyBindingRow::OnKeysClicked() {
    // A row whose Panel is unset or gone ignores the click.
    if (ControlsPanel* panel = Panel.Get()) panel->Rebind(ActionIndex);
}

void KeyBindingRow::Show(const std::string& action, const std::string& keys, const std::string& pad, bool rebindable,
                         bool listening) {
    if (_action) _action->SetText(action);
    if (_keys) _keys->SetText(listening ? "Press a key..." : keys);
    if (_pad) _pad->SetText(pad);
    // Keys the game reads itself are shown on a plain field that does not click.
    if (_keysButton) _keysButton->SetInteractable(rebindable);
    // rebindable is tested first, so a fixed row keeps _colorFixed whatever listening says.
    if (_keysBackground) _keysBackground->SetColor(!rebindable ? _colorFixed : listening ? _colorListening : _colorKeys);
}
