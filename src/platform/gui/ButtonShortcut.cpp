#include "platform/gui/ButtonShortcut.h"

#include "platform/gui/Button.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

namespace sf {

SF_REGISTER_COMPONENT(ButtonShortcut);

void ButtonShortcut::Reflect(Reflector& r) { r.Field("_button", _button); }

void ButtonShortcut::Update() {
    if (_button.empty() || !Input::GetButtonDown(_button)) return;
    Button* button = GetComponent<Button>();
    GuiSystem* gui = GuiSystem::Get();
    if (button && button->IsInteractable() && gui && gui->TakeShortcut(_button)) button->Click();
}

}  // namespace sf
