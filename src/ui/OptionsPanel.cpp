/*
 * Passes the player's changes straight to UserOptions and draws the panel from what is stored
 * there. The panel keeps no copy of the settings, so Show can run at any time and is called on
 * enable, on opening and after each volume step. The toggles work the other way round: they have
 * already changed when their handler reads them.
 */
#include "ui/OptionsPanel.h"

#include "platform/device/UserOptions.h"
#include "platform/reflect/Reflector.h"

#include <cmath>

SF_REGISTER_COMPONENT(OptionsPanel);

void OptionsPanel::Reflect(sf::Reflector& r) {
    r.Field("_panel", _panel);
    r.Field("_volumeText", _volumeText);
    r.Field("_fullscreenToggle", _fullscreenToggle);
    r.Field("_vsyncToggle", _vsyncToggle);
    r.Field("_fpsToggle", _fpsToggle);
    r.Method("Open", &OptionsPanel::Open);
    r.Method("Close", &OptionsPanel::Close);
    r.Method("VolumeUp", &OptionsPanel::VolumeUp);
    r.Method("VolumeDown", &OptionsPanel::VolumeDown);
    r.Method("OnFullscreenChanged", &OptionsPanel::OnFullscreenChanged);
    r.Method("OnVsyncChanged", &OptionsPanel::OnVsyncChanged);
    r.Method("OnShowFpsChanged", &OptionsPanel::OnShowFpsChanged);
}

void OptionsPanel::OnEnable() { Show(); }

void OptionsPanel::Open() {
    if (_panel) _panel->SetActive(true);
    Show();
}

void OptionsPanel::Close() {
    if (_panel) _panel->SetActive(false);
}

void OptionsPanel::Show() {
    // Rounded rather than cut off, so a product such as 69.99 reads 70%.
    if (_volumeText) _volumeText->SetText("Volume " + std::to_string(int(std::lround(sf::UserOptions::MasterVolume() * 100))) + "%");
    // Without notifying: showing the state must not store it again.
    if (_fullscreenToggle) _fullscreenToggle->SetIsOnWithoutNotify(sf::UserOptions::Fullscreen());
    if (_vsyncToggle) _vsyncToggle->SetIsOnWithoutNotify(sf::UserOptions::Vsync());
    if (_fpsToggle) _fpsToggle->SetIsOnWithoutNotify(sf::UserOptions::ShowFps());
}

void OptionsPanel::VolumeUp() {
    // Rounding to whole tenths stops float error from building up and brings odd values onto the
    // grid: 0.73 gives 8.3, then 8, then 0.8.
    sf::UserOptions::SetMasterVolume(std::round(sf::UserOptions::MasterVolume() * 10.f + 1.f) / 10.f);
    // Show reads the volume back, so the label tells what is stored, not what was sent.
    Show();
}

void OptionsPanel::VolumeDown() {
    // The same rounding downward: 0.73 gives 6.3, then 6, then 0.6.
    sf::UserOptions::SetMasterVolume(std::round(sf::UserOptions::MasterVolume() * 10.f - 1.f) / 10.f);
    Show();
}

void OptionsPanel::OnFullscreenChanged() {
    if (_fullscreenToggle) sf::UserOptions::SetFullscreen(_fullscreenToggle->IsOn());
}

void OptionsPanel::OnVsyncChanged() {
    if (_vsyncToggle) sf::UserOptions::SetVsync(_vsyncToggle->IsOn());
}

void OptionsPanel::OnShowFpsChanged() {
    if (_fpsToggle) sf::UserOptions::SetShowFps(_fpsToggle->IsOn());
}
