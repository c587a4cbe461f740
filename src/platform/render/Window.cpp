#include "platform/render/Window.h"

#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"

#include <SDL2/SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cmath>

namespace sf {

Window::~Window() {
    for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad.controller);
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_window || _context) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool Window::Open(const Options& o, std::string& error) {
    // Mesa runs its side of the GL calls on a thread of its own when asked, so that its vertex
    // work (all of it on a software rasteriser) goes on beside the game's. Read when the driver
    // starts; a value the player set wins. Mesa announces such a setting on standard error unless
    // told to be silent, which it is only while it starts, and only when nobody asked otherwise.
    setenv("mesa_glthread", "true", 0);
    const bool quietStart = std::getenv("MESA_DEBUG") == nullptr;
    if (quietStart) setenv("MESA_DEBUG", "silent", 1);
    struct QuietEnd {
        bool on;
        ~QuietEnd() {
            if (on) unsetenv("MESA_DEBUG");
        }
    } quietEnd{quietStart};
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
#if defined(__GLIBC__)
    // A software rasteriser allocates the shaded vertices of every instanced draw afresh and
    // frees them after it, about a megabyte a frame. By default glibc hands such a freed top of
    // the heap back to the system each time and the next frame faults it in again, page by page
    // (hundreds of faults a frame on the thread that feeds the rasteriser); the memory is kept
    // instead, and blocks of that size come from the heap rather than from mmap of their own.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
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
// Each pad and each of its sticks is its own input source, so two sticks bound to one axis add
// up and an unplugged pad releases exactly what it held.
std::string PadSource(int instanceId) { return "pad:" + std::to_string(instanceId); }

// Each part holds on its own, so letting go of one of two triggers bound alike keeps the other.
void FeedPadButton(int pad, const std::string& part, const std::string& target, bool down) {
    if (target.empty()) return;
    const std::string source = PadSource(pad) + "/" + part;
    if (target.rfind("key:", 0) == 0) Input::QueueKey(target.substr(4), down, source);
    else Input::QueueButton(target, down, source);
}
void FeedPadAxis(int pad, const std::string& part, const std::string& target, float v) {
    if (target.empty()) return;
    float dz = InputBindings::Deadzone();
    float a = std::abs(v) < dz ? 0.f : (v - (v > 0 ? dz : -dz)) / (1.f - dz);
    a = std::clamp(a, -1.f, 1.f);  // SDL's -32768 is a hair beyond -1
    std::string source = PadSource(pad) + "/" + part;
    if (target[0] == '-') Input::QueueAxis(target.substr(1), -a, source);
    else Input::QueueAxis(target, a, source);
}
// The source of the mouse's buttons while they act as keys, so that capture ending lets go of
// exactly them.
constexpr const char* CAPTURED_MOUSE = "mouse";
const char* MouseKey(int button) {
    return button == 0 ? Input::MOUSE_LEFT : button == 1 ? Input::MOUSE_RIGHT : Input::MOUSE_MIDDLE;
}
// SDL gives no name for some devices.
const char* NameOf(const char* name) { return name ? name : "unnamed device"; }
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
                // Out of focus, SDL holds controller events back, so a stick let go meanwhile
                // would never be seen: pads let go on leaving and are read afresh on return.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    for (auto& [id, pad] : _pads) {
                        Input::QueueReleaseSource(PadSource(id));
                        pad.triggerHeld[0] = pad.triggerHeld[1] = false;
                    }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    for (auto& [id, pad] : _pads) PadResync(id);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    _focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    ApplyPointerCapture();
                }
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
                if (_captured) Input::QueueMouseLook({float(e.motion.xrel), float(e.motion.yrel)});
                else Input::QueuePointerMove({float(e.motion.x), float(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int button = MouseButton(e.button.button);
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (_captured) {
                    Input::QueueKey(MouseKey(button), down, CAPTURED_MOUSE);
                } else {
                    // An up whose down came while captured belongs to the keys, already let go.
                    if (!down && !_pointerHeld[button]) break;
                    _pointerHeld[button] = down;
                    Input::QueuePointerMove({float(e.button.x), float(e.button.y)});
                    Input::QueueMouseButton(button, down);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                glm::vec2 at = FingerToScreen({e.tfinger.x, e.tfinger.y}, _pointsW, _pointsH);
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                Input::QueueTouch(int(e.tfinger.fingerId & 0x7fffffff), at, phase);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: PadAdded(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: PadRemoved(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                PadButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION: PadAxis(e.caxis.which, e.caxis.axis, e.caxis.value); break;
            default: break;
        }
    }
    return open;
}

glm::vec2 Window::FingerToScreen(glm::vec2 fraction, int pointsW, int pointsH) {
    // SDL may report a finger a hair outside the window while it slides off an edge.
    glm::vec2 f = glm::clamp(fraction, glm::vec2(0.f), glm::vec2(1.f));
    return {f.x * float(pointsW), f.y * float(pointsH)};
}

void Window::PadAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        Log::Infof("Gamepad: \"{}\" has no controller mapping and is ignored", NameOf(SDL_JoystickNameForIndex(deviceIndex)));
        return;
    }
    // SDL announces pads present at start-up as added too; a second open of the same one
    // would only take another reference.
    int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (_pads.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warningf("Gamepad: cannot open device {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    _pads[id].controller = controller;
    Log::Infof("Gamepad connected: {}", NameOf(SDL_GameControllerName(controller)));
    PadResync(id);  // a stick may be held already as it is plugged in
}

void Window::PadResync(int id) {
    SDL_GameController* c = _pads.at(id).controller;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (SDL_GameControllerGetButton(c, SDL_GameControllerButton(b))) PadButton(id, b, true);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) PadAxis(id, a, SDL_GameControllerGetAxis(c, SDL_GameControllerAxis(a)));
}

void Window::PadButton(int id, int button, bool down) {
    if (!_pads.count(id)) return;  // already unplugged: nothing may press again
    if (const char* part = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button)))
        FeedPadButton(id, part, InputBindings::GamepadButton(part), down);
}

void Window::PadAxis(int id, int axisIndex, int value) {
    auto pad = _pads.find(id);
    if (pad == _pads.end()) return;
    auto axis = SDL_GameControllerAxis(axisIndex);
    const char* name = SDL_GameControllerGetStringForAxis(axis);
    if (!name) return;
    std::string part = name;
    float v = float(value) / 32767.f;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // Triggers act as buttons, with a little hysteresis.
        bool& held = pad->second.triggerHeld[axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT];
        if (!held && v > 0.5f) {
            held = true;
            FeedPadButton(id, part, InputBindings::GamepadButton(part), true);
        } else if (held && v < 0.3f) {
            held = false;
            FeedPadButton(id, part, InputBindings::GamepadButton(part), false);
        }
    } else {
        FeedPadAxis(id, part, InputBindings::GamepadAxis(part), v);
    }
}

void Window::PadRemoved(int instanceId) {
    auto it = _pads.find(instanceId);
    if (it == _pads.end()) return;
    // Whatever it held (a stick pushed, the trigger down) is let go, or the player would walk
    // and fire on with nobody at the controls.
    Input::QueueReleaseSource(PadSource(instanceId));
    Log::Infof("Gamepad disconnected: {}", NameOf(SDL_GameControllerName(it->second.controller)));
    SDL_GameControllerClose(it->second.controller);
    _pads.erase(it);
}

void Window::SetPointerCapture(bool want) {
    _wantCapture = want;
    ApplyPointerCapture();
}

void Window::ApplyPointerCapture() {
    const bool capture = _wantCapture && _focused;
    if (!_wantCapture) _captureRefused = false;
    if (capture == _captured || !_window || (capture && _captureRefused)) return;
    if (capture) {
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
            // The mouse then goes on working as a pointer; asked again after play stops.
            Log::Warningf("Pointer: cannot capture the mouse: {}", SDL_GetError());
            _captureRefused = true;
            return;
        }
        // A button held on the interface as play begins is let go there, or it would stay down.
        for (int b = 0; b < 3; ++b)
            if (_pointerHeld[b]) {
                Input::QueueMouseButton(b, false);
                _pointerHeld[b] = false;
            }
        _captured = true;
        Log::Info("Pointer captured for play");
    } else {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        _captured = false;
        Input::QueueReleaseSource(CAPTURED_MOUSE);
        Log::Info("Pointer released");
    }
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace sf
