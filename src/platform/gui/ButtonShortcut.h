#pragma once
// ButtonShortcut: a key for an on-screen button. When the named input button (bound to keys,
// mouse buttons or a pad in the input bindings) goes down, the Button on this object clicks, as
// a tap on it would, if it is usable then. One press clicks one button: of several shortcuts on
// the same name, the first usable one in the frame takes it, so a shortcut on a panel's "close"
// and on the "open" button that replaces it toggles the panel rather than flipping it twice.
// Where several are on screen, the topmost one takes the press (the GUI system resolves them
// before Update): a "Cancel" (Escape) shortcut on each panel's back button closes the panel on
// top, and the screen beneath sees that its Escape was used (GuiSystem::EscapeForScreen).

#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace sf {

class ButtonShortcut : public Component {
    SF_COMPONENT(ButtonShortcut)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    const std::string& InputButton() const { return _button; }
    /// Clicks its button if it is usable and the press is not taken yet; true when it clicked.
    bool TryClick();
    /// The enabled shortcuts, in no particular order.
    static const std::vector<ButtonShortcut*>& Enabled();

private:
    std::string _button;  ///< named input button, e.g. "Speak"
};

}  // namespace sf
