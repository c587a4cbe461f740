#pragma once
// OptionsPanel: the player's options, opened from the pause panel — master volume in steps of
// a tenth, fullscreen, vsync and the frame-rate display. Every change is stored and applied at
// once; the panel shows the stored state whenever it opens.

#include "platform/gui/Text.h"
#include "platform/gui/Toggle.h"
#include "platform/scene/Component.h"

class OptionsPanel : public sf::Component {
    SF_COMPONENT(OptionsPanel)
public:
    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;

    void Open();
    void Close();
    void VolumeUp();
    void VolumeDown();
    void OnFullscreenChanged();
    void OnVsyncChanged();
    void OnShowFpsChanged();

    sf::Ref<sf::GameObject> _panel;  ///< shown by Open, hidden by Close
    sf::Ref<sf::Text> _volumeText;
    sf::Ref<sf::Toggle> _fullscreenToggle;
    sf::Ref<sf::Toggle> _vsyncToggle;
    sf::Ref<sf::Toggle> _fpsToggle;

private:
    void Show();
};
