#pragma once
// Input: this frame's keys, primary pointer, touches, named buttons and axes, and the screen
// size. Events (from the window, or from an input script headless) are queued as they arrive
// and become the frame's state in the frame's input step (BeginFrame), so nothing changes in the
// middle of a frame.
//
//  - Keys: SDL's names ("Escape", "W", "Space", "Left", "Left Ctrl"). A key pressed and released
//    within one frame reads as down (and up) in that frame.
//  - Pointer: the mouse, in screen pixels with the origin at the top left and y growing down;
//    buttons 0 (left), 1 (right), 2 (middle); a second click within one frame waits for the
//    next, so quick clicks are never merged. The first finger to touch an empty screen also
//    drives the pointer (its position and button 0), so "the pointer was released" works with
//    fingers too; PointerFromTouch() tells such a pointer from a real mouse.
//  - Touches: one entry per finger, in the order the fingers came down, with phases Began,
//    Moved, Stationary and Ended; an ended touch is listed in the frame it ended and is gone in
//    the next. A finger that goes down and up within one frame keeps its end for the next frame,
//    so every touch is seen beginning before it is seen ending.
//  - Named buttons ("Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel", or any name): held
//    while a bound key or a direct button event holds them.
//  - Named axes (-1..1): key pairs (Horizontal: A/D and Left/Right, Vertical: S/W and Down/Up)
//    plus direct values (script, gamepad sticks) that stay until changed; no smoothing. Each
//    source keeps its own direct value and they add up, so two sticks feeding one axis do not
//    overwrite each other.
//  - Sources: keys, buttons and axis values may name the device they come from ("pad:3", or a
//    part of it, "pad:3/leftx"); a device that goes away releases all it and its parts held
//    (QueueReleaseSource). An on-screen
//    control may take an axis over (SetAxisProvider): GetAxis then reads the control,
//    GetAxisRaw still reads keys and direct values.
//  - Pointer capture: while the game is being played the window hides the pointer and reports
//    the mouse's own motion instead (MouseLook), and its buttons as the keys "Mouse Left",
//    "Mouse Right" and "Mouse Middle", so they can be bound like any key. The game asks for it
//    anew every frame (RequestPointerCapture); a frame without a request lets the pointer go.
//  - LastDevice: what the player used last (touch, keyboard and mouse, or a gamepad); scripts'
//    direct values and the bot change nothing.

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace sf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// The kind of device the player touched last.
enum class InputDevice { None, Touch, KeyboardMouse, Gamepad };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};       ///< screen pixels
    glm::vec2 deltaPosition{0.f};  ///< pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Keys
    /// Held this frame.
    static bool GetKey(const std::string& key);
    /// Went down this frame.
    static bool GetKeyDown(const std::string& key);
    /// Went up this frame.
    static bool GetKeyUp(const std::string& key);
    /// The keys of the keyboard itself that went down this frame, in order (for rebinding).
    static const std::vector<std::string>& KeyboardKeysDown();

    // Primary pointer
    static glm::vec2 MousePosition();
    static glm::vec2 MouseDelta();
    /// button 0..2
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Button 0 (or the finger driving the pointer) was released this frame.
    static bool PointerReleased() { return GetMouseButtonUp(0); }
    /// The pointer's button 0 is driven by a finger, not a mouse.
    static bool PointerFromTouch();

    /// The mouse itself and its left button, whatever fingers do: with a finger holding the
    /// screen (and driving the pointer), a mouse click is still a click of its own.
    struct MouseDevice {
        glm::vec2 position{0.f};  ///< screen pixels
        bool held = false, down = false, up = false;
    };
    static const MouseDevice& Mouse();
    /// How far the mouse itself moved this frame.
    static glm::vec2 MouseDeviceDelta();

    /// Key names of the mouse buttons while the pointer is captured.
    static constexpr const char* MOUSE_LEFT = "Mouse Left";
    static constexpr const char* MOUSE_RIGHT = "Mouse Right";
    static constexpr const char* MOUSE_MIDDLE = "Mouse Middle";
    /// The mouse's own motion this frame while the pointer is captured, in the device's counts
    /// (x right, y down); zero otherwise.
    static glm::vec2 MouseLook();

    /// Asks for the pointer to be captured after this frame; asked for every frame of play.
    static void RequestPointerCapture();
    /// Someone asked since this frame's input step.
    static bool PointerCaptureRequested();
    /// What the player used last.
    static InputDevice LastDevice();

    // Touches
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();

    // Named buttons and axes
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    /// -1..1; an on-screen control that took the axis over answers for it.
    static float GetAxis(const std::string& name);
    /// -1..1 from keys and direct values only.
    static float GetAxisRaw(const std::string& name);

    /// Keys that hold a named button (replaces its keys).
    static void BindButtonKeys(const std::string& name, std::vector<std::string> keys);
    /// Keys that push an axis to -1 and to +1 (replaces its keys).
    static void BindAxisKeys(const std::string& name, std::vector<std::string> negative, std::vector<std::string> positive);
    /// The keys bound to a named button; empty when it has none.
    static std::vector<std::string> ButtonKeys(const std::string& name);
    /// The keys that push an axis to -1 (side < 0) or to +1 (side > 0).
    static std::vector<std::string> AxisKeys(const std::string& name, int side);
    /// Lets a control answer GetAxis(name); owner tells whose provider ClearAxisProvider removes.
    static void SetAxisProvider(const std::string& name, const void* owner, std::function<float()> provider);
    static void ClearAxisProvider(const std::string& name, const void* owner);

    // Screen
    static int ScreenWidth();
    static int ScreenHeight();
    /// Pixels, at least 1 each (1920 x 1080 until a window says otherwise).
    static void SetScreenSize(int width, int height);

    // Events, applied at the next input step
    /// source: "" for the keyboard, or a device that stands in for keys ("pad:3").
    static void QueueKey(const std::string& key, bool down, const std::string& source = "");
    static void QueuePointerMove(glm::vec2 position);
    static void QueueMouseButton(int button, bool down);
    /// The mouse's own motion while the pointer is captured (device counts; x right, y down).
    static void QueueMouseLook(glm::vec2 delta);
    /// Began, Moved, Ended or Canceled for a finger.
    static void QueueTouch(int fingerId, glm::vec2 position, TouchPhase phase);
    /// A button stays held while any source holds it.
    static void QueueButton(const std::string& name, bool down, const std::string& source = "direct");
    /// Sets the source's direct value of the axis (clamped to -1..1) until its next one.
    static void QueueAxis(const std::string& name, float value, const std::string& source = "direct");
    /// Releases every key and button the source holds and drops its axis values, its parts'
    /// ("source/part") included: a device unplugged while held, or the mouse let go by capture.
    static void QueueReleaseSource(const std::string& source);

    /// The frame's input step: applies queued events.
    static void BeginFrame();
    /// Clears all state and restores the default bindings and screen size.
    static void Reset();
};

}  // namespace sf
