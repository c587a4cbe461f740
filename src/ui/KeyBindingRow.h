#pragma once
// KeyBindingRow: one line of the controls panel — an action, its keys (a button the player
// clicks to rebind them) and the gamepad parts that do the same. The panel builds one per
// action from the row template and tells each which action it shows.

#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/scene/Component.h"

class ControlsPanel;

class KeyBindingRow : public sf::Component {
    SF_COMPONENT(KeyBindingRow)
public:
    void Reflect(sf::Reflector& r) override;

    /// Binding of the keys button: asks the panel to listen for this row's new key.
    void OnKeysClicked();
    void Show(const std::string& action, const std::string& keys, const std::string& pad, bool rebindable, bool listening);

    sf::Ref<sf::Text> _action;
    sf::Ref<sf::Text> _keys;
    sf::Ref<sf::Text> _pad;
    sf::Ref<sf::Button> _keysButton;
    sf::Ref<sf::Image> _keysBackground;
    sf::Color _colorKeys{0.24f, 0.44f, 0.85f, 1.f};
    sf::Color _colorListening{0.95f, 0.76f, 0.19f, 1.f};
    sf::Color _colorFixed{1.f, 1.f, 1.f, 0.08f};

    /// Set by the panel that built the row.
    sf::Ref<ControlsPanel> Panel;
    int ActionIndex = -1;
};
