#include "platform/device/UserOptions.h"

#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace sf {
namespace {
bool g_showFps = false;

float StoredFloat(const char* key, float def) {
    auto* s = SettingsStore::Instance();
    return s ? s->GetFloat(key, def) : def;
}
bool StoredBool(const char* key, bool def) {
    auto* s = SettingsStore::Instance();
    return s ? s->GetInt(key, def ? 1 : 0) == 1 : def;
}
void StoreBool(const char* key, bool v) {
    if (auto* s = SettingsStore::Instance()) s->SetInt(key, v ? 1 : 0);
}
}  // namespace

void UserOptions::Load() {
    float v = StoredFloat(MASTER_VOLUME, 1.f);
    AudioListener::SetMasterVolume(std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f);
    Device::SetFullscreen(StoredBool(FULLSCREEN, false));
    Device::SetVsync(StoredBool(VSYNC, true));
    g_showFps = StoredBool(SHOW_FPS, false);
}

float UserOptions::MasterVolume() { return AudioListener::MasterVolume(); }

void UserOptions::SetMasterVolume(float v) {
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

}  // namespace sf
