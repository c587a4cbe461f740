#pragma once
// Window: the desktop window (SDL2) with an OpenGL 3.3 core context. Its events become input:
// keys by SDL's key names, the mouse and fingers in window points (the user interface's screen
// units; on a high-DPI screen the drawable has more pixels than that), and game controllers as
// the bindings say. Controllers may come and go at any time: one that is unplugged lets go of
// everything it held, and so do all while the window is out of focus (SDL holds their events back
// then). F11 and Alt+Enter toggle fullscreen; closing the window quits.
//
// While the pointer is captured (SetPointerCapture, and only while the window has the focus)
// the cursor is hidden and held in the window: the mouse's motion becomes Input::MouseLook and
// its buttons the keys "Mouse Left", "Mouse Right" and "Mouse Middle" instead of a pointer for
// the user interface. Whatever the mouse held is let go as capture begins or ends, so no click
// stays down on either side.

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <string>

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace sf {

class Window {
public:
    struct Options {
        std::string title = "Stickfront";
        int width = 1280;
        int height = 720;
        bool vsync = true;
        bool fullscreen = false;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// False with the reason (no display, no GL 3.3).
    bool Open(const Options& options, std::string& error);
    /// Turns this frame's events into input; false once the window was closed.
    bool PollEvents();
    void Swap();
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    bool IsFullscreen() const { return _fullscreen; }
    void SetVsync(bool on);
    /// Capture the pointer while want is true and the window has the focus; logs each change.
    void SetPointerCapture(bool want);
    bool PointerCaptured() const { return _captured; }
    /// Drawable size in pixels (high-DPI screens give more pixels than window units).
    int Width() const { return _width; }
    SDL_Window* Handle() const { return _window; }
    void* Context() const { return _context; }
    /// Sees every event first; returning true keeps it from the game (a focused text box).
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) { _filter = std::move(filter); }
    int Height() const { return _height; }

    /// Where a finger lands in screen units: SDL gives fingers as fractions (0..1) of the
    /// window, and the interface is laid out in window points, whatever the drawable's pixels.
    static glm::vec2 FingerToScreen(glm::vec2 fraction, int pointsW, int pointsH);

private:
    void UpdateSize();
    void ApplyPointerCapture();
    void PadAdded(int deviceIndex);
    void PadRemoved(int instanceId);
    /// Feeds what the pad holds now (after it arrives, or the window has the focus again).
    void PadResync(int instanceId);
    void PadButton(int instanceId, int button, bool down);
    /// value: SDL's -32768..32767
    void PadAxis(int instanceId, int axis, int value);
    struct Pad {
        _SDL_GameController* controller = nullptr;
        bool triggerHeld[2] = {false, false};  // left, right
    };
    std::map<int, Pad> _pads;  // by joystick instance id
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width = 0, _height = 0;
    int _pointsW = 0, _pointsH = 0;
    bool _fullscreen = false;
    bool _focused = true;       // as the window system last said; a new window has the focus
    bool _wantCapture = false;  // the game asked for the pointer
    bool _captured = false;
    bool _captureRefused = false;  // the system said no; not asked again until play stops
    bool _pointerHeld[3] = {false, false, false};  // mouse buttons down as a pointer
    std::function<bool(const SDL_Event&)> _filter;
};

}  // namespace sf
