#pragma once
// UserOptions: the player's own settings — master volume, fullscreen, vsync, the frame-rate
// display, and how the controls feel (mouse sensitivity and direction, the pad's turn rate,
// whether the touch controls stay shown) — kept in the settings store under keys no game key
// uses, applied at start and on every change. Stored values out of range are brought back into
// range as they are read.

namespace sf {

class UserOptions {
public:
    static constexpr const char* MASTER_VOLUME = "OPTIONS_MASTER_VOLUME";
    static constexpr const char* FULLSCREEN = "OPTIONS_FULLSCREEN";
    static constexpr const char* VSYNC = "OPTIONS_VSYNC";
    static constexpr const char* SHOW_FPS = "OPTIONS_SHOW_FPS";
    static constexpr const char* MOUSE_SENSITIVITY = "OPTIONS_MOUSE_SENSITIVITY";
    static constexpr const char* INVERT_MOUSE = "OPTIONS_INVERT_MOUSE";
    static constexpr const char* STICK_TURN_RATE = "OPTIONS_STICK_TURN_RATE";
    static constexpr const char* SHOW_TOUCH_CONTROLS = "OPTIONS_SHOW_TOUCH_CONTROLS";

    /// Mouse sensitivity: a factor on the mouse's turn, 1 by default.
    static constexpr float MOUSE_SENSITIVITY_MIN = 0.1f, MOUSE_SENSITIVITY_MAX = 5.f;
    /// The pad's right stick at full push, degrees per second, 120 by default.
    static constexpr float STICK_TURN_RATE_MIN = 30.f, STICK_TURN_RATE_MAX = 360.f;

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
    static float MouseSensitivity();
    /// Clamped to MOUSE_SENSITIVITY_MIN..MAX.
    static void SetMouseSensitivity(float factor);
    /// The mouse turns the other way.
    static bool InvertMouse();
    static void SetInvertMouse(bool on);
    static float StickTurnRate();
    /// Degrees per second, clamped to STICK_TURN_RATE_MIN..MAX.
    static void SetStickTurnRate(float degreesPerSecond);
    /// The touch controls stay shown while a keyboard, mouse or pad is in use.
    static bool ShowTouchControls();
    static void SetShowTouchControls(bool on);
};

}  // namespace sf
