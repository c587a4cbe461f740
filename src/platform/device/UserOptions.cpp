/*
 * Applies the player's options and mirrors them to the settings store. Load reads the stored
 * values once and hands volume to the audio listener and display modes to Device; the rest live in
 * file-wide variables. Each setter applies its value first and then stores it. With no settings
 * store the defaults are used, and changes last only as long as the run.
 */
#include "platform/device/UserOptions.h"

#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace sf {
namespace {
bool g_showFps = false;
float g_mouseSensitivity = 1.f;
bool g_invertMouse = false;
float g_stickTurnRate = 120.f;
bool g_showTouchControls = false;

// Non-finite values are caught first because clamping a NaN would give the NaN back. They take the
// default, not the nearest limit: a sensitivity of 9 becomes 5, but infinity becomes 1.
float InRange(float v, float lo, float hi, float def) { return std::isfinite(v) ? std::clamp(v, lo, hi) : def; }

float StoredFloat(const char* key, float def) {
    auto* s = SettingsStore::Instance();
    return s ? s->GetFloat(key, def) : def;
}
bool StoredBool(const char* key, bool def) {
    auto* s = SettingsStore::Instance();
    // Only a stored 1 means true. Another number, such as 2, reads as false even where the default
    // is true.
    return s ? s->GetInt(key, def ? 1 : 0) == 1 : def;
}
void StoreBool(const char* key, bool v) {
    if (auto* s = SettingsStore::Instance()) s->SetInt(key, v ? 1 : 0);
}
}  // namespace

// Goes straight to the audio listener, Device and the variables instead of the setters, so loading
// writes nothing back: an out-of-range stored value is corrected in use but stays in the store
// until that option is set.
void UserOptions::Load() {
    float v = StoredFloat(MASTER_VOLUME, 1.f);
    AudioListener::SetMasterVolume(std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f);
    Device::SetFullscreen(StoredBool(FULLSCREEN, false));
    Device::SetVsync(StoredBool(VSYNC, true));
    g_showFps = StoredBool(SHOW_FPS, false);
    g_mouseSensitivity = InRange(StoredFloat(MOUSE_SENSITIVITY, 1.f), MOUSE_SENSITIVITY_MIN, MOUSE_SENSITIVITY_MAX, 1.f);
    g_invertMouse = StoredBool(INVERT_MOUSE, false);
    g_stickTurnRate = InRange(StoredFloat(STICK_TURN_RATE, 120.f), STICK_TURN_RATE_MIN, STICK_TURN_RATE_MAX, 120.f);
    g_showTouchControls = StoredBool(SHOW_TOUCH_CONTROLS, false);
}

float UserOptions::MasterVolume() { return AudioListener::MasterVolume(); }

void UserOptions::SetMasterVolume(float v) {
    // Clamped before both uses, so the volume heard and the volume stored agree.
    v = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
    AudioListener::SetMasterVolume(v);
    if (auto* s = SettingsStore::Instance()) s->SetFloat(MASTER_VOLUME, v);
}

bool UserOptions::Fullscreen() { return Device::Fullscreen(); }
void UserOptions::SetFullscreen(bool on) {
    Device::SetFullscreen(on);
    StoreBool(FULLSCREEN, on);
}
bool UserOptions::Vsync() { return Device::Vsync(); }
void UserOptions::SetVsync(bool on) {
    Device::SetVsync(on);
    StoreBool(VSYNC, on);
}
bool UserOptions::ShowFps() { return g_showFps; }
void UserOptions::SetShowFps(bool on) {
    g_showFps = on;
    StoreBool(SHOW_FPS, on);
}

float UserOptions::MouseSensitivity() { return g_mouseSensitivity; }
void UserOptions::SetMouseSensitivity(float factor) {
    g_mouseSensitivity = InRange(factor, MOUSE_SENSITIVITY_MIN, MOUSE_SENSITIVITY_MAX, 1.f);
    // Stores the value after clamping, not the factor passed in.
    if (auto* s = SettingsStore::Instance()) s->SetFloat(MOUSE_SENSITIVITY, g_mouseSensitivity);
}
bool UserOptions::InvertMouse() { return g_invertMouse; }
void UserOptions::SetInvertMouse(bool on) {
    g_invertMouse = on;
    StoreBool(INVERT_MOUSE, on);
}
float UserOptions::StickTurnRate() { return g_stickTurnRate; }
void UserOptions::SetStickTurnRate(float degreesPerSecond) {
    g_stickTurnRate = InRange(degreesPerSecond, STICK_TURN_RATE_MIN, STICK_TURN_RATE_MAX, 120.f);
    if (auto* s = SettingsStore::Instance()) s->SetFloat(STICK_TURN_RATE, g_stickTurnRate);
}
bool UserOptions::ShowTouchControls() { return g_showTouchControls; }
void UserOptions::SetShowTouchControls(bool on) {
    g_showTouchControls = on;
    StoreBool(SHOW_TOUCH_CONTROLS, on);
}

}  // namespace sf
