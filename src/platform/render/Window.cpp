#include "platform/render/Window.h"

#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace sf {

Window::~Window() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_window || _context) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool Window::Open(const Options& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    _fullscreen = o.fullscreen;
    SetVsync(o.vsync);
    UpdateSize();
    return true;
}

void Window::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) Log::Warningf("Window: vsync is not available: {}", SDL_GetError());
}

void Window::UpdateSize() {
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
    if (_height > 0) RenderSettings::SetAspect(float(_width) / float(_height));
    // The UI and pointers work in window points; the drawable may have more pixels (high DPI).
    SDL_GetWindowSize(_window, &_pointsW, &_pointsH);
    Input::SetScreenSize(_pointsW, _pointsH);
}

namespace {
// A gamepad part feeds a named button, a key ("key:Escape") or an axis ("-Vertical" inverted).
void FeedPadButton(const std::string& target, bool down) {
    if (target.empty()) return;
    if (target.rfind("key:", 0) == 0) Input::QueueKey(target.substr(4), down);
    else Input::QueueButton(target, down);
}
void FeedPadAxis(const std::string& target, float v) {
    if (target.empty()) return;
    float dz = InputBindings::Deadzone();
    float a = std::abs(v) < dz ? 0.f : (v - (v > 0 ? dz : -dz)) / (1.f - dz);
    if (target[0] == '-') Input::QueueAxis(target.substr(1), -a);
    else Input::QueueAxis(target, a);
}
int MouseButton(Uint8 sdlButton) { return sdlButton == SDL_BUTTON_LEFT ? 0 : sdlButton == SDL_BUTTON_RIGHT ? 1 : 2; }
}  // namespace

void Window::ToggleFullscreen() { SetFullscreen(!_fullscreen); }

void Window::SetFullscreen(bool on) {
    if (on == _fullscreen) return;
    _fullscreen = on;
    SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
}

bool Window::PollEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (_filter && _filter(e) && e.type != SDL_QUIT) continue;
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                SDL_Keycode k = e.key.keysym.sym;
                if (down && (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    ToggleFullscreen();
                    break;
                }
                Input::QueueKey(SDL_GetKeyName(k), down);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as touches
                Input::QueuePointerMove({float(e.motion.x), float(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                Input::QueuePointerMove({float(e.button.x), float(e.button.y)});
                Input::QueueMouseButton(MouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                glm::vec2 at(e.tfinger.x * float(_pointsW), e.tfinger.y * float(_pointsH));
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                Input::QueueTouch(int(e.tfinger.fingerId & 0x7fffffff), at, phase);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    Log::Infof("Gamepad: {}", SDL_GameControllerName(pad));
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                FeedPadButton(InputBindings::GamepadButton(
                                  SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button))),
                              e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                auto axis = SDL_GameControllerAxis(e.caxis.axis);
                float v = float(e.caxis.value) / 32767.f;
                std::string part = SDL_GameControllerGetStringForAxis(axis);
                if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                    // Triggers act as buttons, with a little hysteresis.
                    bool& held = _triggerHeld[axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT];
                    if (!held && v > 0.5f) { held = true; FeedPadButton(InputBindings::GamepadButton(part), true); }
                    else if (held && v < 0.3f) { held = false; FeedPadButton(InputBindings::GamepadButton(part), false); }
                } else {
                    FeedPadAxis(InputBindings::GamepadAxis(part), v);
                }
                break;
            }
            default: break;
        }
    }
    return open;
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace sf
