#pragma once
// Window: the desktop window (SDL2) with an OpenGL 3.3 core context. Its events become input:
// keys by SDL's key names. F11 and Alt+Enter toggle fullscreen; closing the window quits.

#include <functional>
#include <string>

struct SDL_Window;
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
    /// Drawable size in pixels (high-DPI screens give more pixels than window units).
    int Width() const { return _width; }
    SDL_Window* Handle() const { return _window; }
    void* Context() const { return _context; }
    /// Sees every event first; returning true keeps it from the game (a focused text box).
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) { _filter = std::move(filter); }
    int Height() const { return _height; }

private:
    void UpdateSize();
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width = 0, _height = 0;
    int _pointsW = 0, _pointsH = 0;
    bool _triggerHeld[2] = {false, false};
    bool _fullscreen = false;
    std::function<bool(const SDL_Event&)> _filter;
};

}  // namespace sf
