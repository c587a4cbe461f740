/*
 * Keeps a shared list of enabled shortcuts, filled and emptied as components are enabled and
 * disabled, which the GUI system reads to resolve presses before Update. Both paths end in
 * TryClick.
 */
#include "platform/gui/ButtonShortcut.h"

#include "platform/gui/Button.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

namespace sf {

SF_REGISTER_COMPONENT(ButtonShortcut);

void ButtonShortcut::Reflect(Reflector& r) { r.Field("_button", _button); }

namespace {
std::vector<ButtonShortcut*>& EnabledList() {
    static std::vector<ButtonShortcut*> list;
    return list;
}
}  // namespace

const std::vector<ButtonShortcut*>& ButtonShortcut::Enabled() { return EnabledList(); }
void ButtonShortcut::OnEnable() { EnabledList().push_back(this); }
void ButtonShortcut::OnDisable() { std::erase(EnabledList(), this); }

bool ButtonShortcut::TryClick() {
    Button* button = GetComponent<Button>();
    GuiSystem* gui = GuiSystem::Get();
    // TakeShortcut stands last because it claims the press: with an unusable button or a key
    // listener active, the checks before it must fail first, or the press would be used up without
    // a click.
    if (!button || !button->IsInteractable() || !gui || gui->ListeningForKeys() || !gui->TakeShortcut(_button)) return false;
    button->Click();
    return true;
}

// Shortcuts on screen were resolved before Update, topmost first; this serves any other.
void ButtonShortcut::Update() {
    if (!_button.empty() && Input::GetButtonDown(_button)) TryClick();
}

}  // namespace sf
