#pragma once
// UserOptions: the player's own settings — master volume, fullscreen, vsync and the frame-rate
// display — kept in the settings store under keys no game key uses, applied at start and on
// every change.

namespace sf {

class UserOptions {
public:
    static constexpr const char* MASTER_VOLUME = "OPTIONS_MASTER_VOLUME";
    static constexpr const char* FULLSCREEN = "OPTIONS_FULLSCREEN";
    static constexpr const char* VSYNC = "OPTIONS_VSYNC";
    static constexpr const char* SHOW_FPS = "OPTIONS_SHOW_FPS";

    /// Reads the stored options and applies them (defaults: volume 1, windowed, vsync on, no fps).
    static void Load();

    static float MasterVolume();
    /// 0..1, stored and applied at once.
    static void SetMasterVolume(float v);
    static bool Fullscreen();
    static void SetFullscreen(bool on);
    static bool Vsync();
    static void SetVsync(bool on);
    static bool ShowFps();
    static void SetShowFps(bool on);
};

}  // namespace sf
