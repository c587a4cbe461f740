#include "platform/input/WindowEvents.h"

#include "platform/content/JsonFile.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace sf {
namespace {

WindowEvents::Locator& TheLocator() {
    static WindowEvents::Locator l;
    return l;
}

// Where the scripted mouse is, in window points: SDL does not track pushed events, and a
// relative motion or a click without a place starts from here.
glm::vec2 g_mouseAt{0.f};

SDL_Window* TargetWindow() { return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr; }

bool NoWindow(std::string& error) {
    error = "no window is open to send the event to (windowed runs only)";
    return false;
}

bool Push(SDL_Event& e, std::string& error) {
    if (SDL_PushEvent(&e) < 0) {
        error = std::string("the event queue refused the event: ") + SDL_GetError();
        return false;
    }
    return true;
}

Uint8 SdlButton(int button) { return button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT; }

// A click may leave out the place (the pointer stays where it is: a captured mouse has none).
bool ReadMouseTarget(const json& e, glm::vec2& at, std::string& error, bool placeOptional = false) {
    if (placeOptional && !e.contains("at") && !e.contains("on")) {
        at = g_mouseAt;
        return true;
    }
    if (e.contains("at") == e.contains("on")) {
        error = "give the place as \"at\": [x, y] or \"on\": \"UI element\"";
        return false;
    }
    if (e.contains("at")) {
        auto& a = e["at"];
        if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number()) {
            error = "\"at\" is [x, y] in window points";
            return false;
        }
        at = {a[0].get<float>(), a[1].get<float>()};
        return true;
    }
    if (!e["on"].is_string()) {
        error = "\"on\" names a UI element";
        return false;
    }
    if (!TheLocator()) {
        error = "no user interface to find \"" + e["on"].get<std::string>() + "\" in";
        return false;
    }
    return TheLocator()(e["on"].get<std::string>(), at, error);
}

// A well-formed entry that cannot be carried out (no window, no such element) is a warning,
// not a malformed entry.
[[maybe_unused]] const bool g_registered = [] {
    InputScript::AddHandler("windowKey", [](const json& e) {
        if (!e["windowKey"].is_string() || (e.contains("down") && !e["down"].is_boolean())) return false;
        std::string error;
        if (!WindowEvents::PushKey(e["windowKey"].get<std::string>(), e.value("down", true), error))
            Log::Warningf("input script: {}", error);
        return true;
    });
    InputScript::AddHandler("windowMouse", [](const json& e) {
        if (!e["windowMouse"].is_string()) return false;
        std::string what = e["windowMouse"].get<std::string>();
        if (what != "down" && what != "up" && what != "move" && what != "motion") return false;
        std::string error;
        if (what == "motion") {
            auto& by = e.contains("by") ? e["by"] : json();
            if (!by.is_array() || by.size() != 2 || !by[0].is_number() || !by[1].is_number()) return false;
            if (!WindowEvents::PushMouseMotion({by[0].get<float>(), by[1].get<float>()}, error))
                Log::Warningf("input script: {}", error);
            return true;
        }
        // As the headless "pointer" entries: 0 left, 1 right, 2 middle.
        int button = 0;
        if (e.contains("mouseButton")) {
            if (!e["mouseButton"].is_number_integer() || what == "move") return false;
            button = e["mouseButton"].get<int>();
            if (button < 0 || button > 2) return false;
        }
        glm::vec2 at;
        bool ok = ReadMouseTarget(e, at, error, what != "move") &&
                  (what == "move" ? WindowEvents::PushMouseMove(at, error)
                                  : WindowEvents::PushMouseButton(button, what == "down", at, error));
        if (!ok) Log::Warningf("input script: {}", error);
        return true;
    });
    InputScript::AddHandler("windowFinger", [](const json& e) {
        if (!e["windowFinger"].is_string() || !e.contains("finger") || !e["finger"].is_number_integer()) return false;
        std::string what = e["windowFinger"].get<std::string>();
        if (what != "down" && what != "up" && what != "move") return false;
        glm::vec2 at;
        std::string error;
        int phase = what == "down" ? 0 : what == "move" ? 1 : 2;
        if (!ReadMouseTarget(e, at, error) || !WindowEvents::PushFinger(e["finger"].get<int>(), phase, at, error))
            Log::Warningf("input script: {}", error);
        return true;
    });
    InputScript::AddHandler("windowFocus", [](const json& e) {
        if (!e["windowFocus"].is_string()) return false;
        std::string what = e["windowFocus"].get<std::string>(), error;
        if (what != "lost" && what != "gained") return false;
        if (!WindowEvents::PushFocus(what == "gained", error)) Log::Warningf("input script: {}", error);
        return true;
    });
    return true;
}();

}  // namespace

bool WindowEvents::Available() { return TargetWindow() != nullptr; }

void WindowEvents::SetElementLocator(Locator locator) { TheLocator() = std::move(locator); }

bool WindowEvents::PushKey(const std::string& key, bool down, std::string& error) {
    SDL_Window* w = TargetWindow();
    if (!w) return NoWindow(error);
    SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
    if (code == SDLK_UNKNOWN) {
        error = "\"" + key + "\" is not a key name";
        return false;
    }
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(w);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    e.key.keysym.mod = KMOD_NONE;
    return Push(e, error);
}

bool WindowEvents::PushFinger(int finger, int phase, glm::vec2 at, std::string& error) {
    SDL_Window* w = TargetWindow();
    if (!w) return NoWindow(error);
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    if (width <= 0 || height <= 0) {
        error = "the window has no size";
        return false;
    }
    SDL_Event e{};
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.windowID = SDL_GetWindowID(w);
    // SDL reports fingers as fractions of the window.
    e.tfinger.x = at.x / float(width);
    e.tfinger.y = at.y / float(height);
    e.tfinger.pressure = phase == 2 ? 0.f : 1.f;
    return Push(e, error);
}

bool WindowEvents::PushFocus(bool gained, std::string& error) {
    SDL_Window* w = TargetWindow();
    if (!w) return NoWindow(error);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return Push(e, error);
}

bool WindowEvents::PushMouseMove(glm::vec2 at, std::string& error) {
    return PushMouseMotion(at - g_mouseAt, error);
}

bool WindowEvents::PushMouseMotion(glm::vec2 by, std::string& error) {
    SDL_Window* w = TargetWindow();
    if (!w) return NoWindow(error);
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    // The pointer stops at the window's edges; the motion itself goes on, as a mouse's does.
    g_mouseAt = glm::clamp(g_mouseAt + by, glm::vec2(0.f), glm::vec2(float(std::max(width - 1, 0)), float(std::max(height - 1, 0))));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(w);
    e.motion.which = 0;
    e.motion.x = int(g_mouseAt.x);
    e.motion.y = int(g_mouseAt.y);
    e.motion.xrel = int(std::lround(by.x));
    e.motion.yrel = int(std::lround(by.y));
    return Push(e, error);
}

bool WindowEvents::PushMouseButton(int button, bool down, glm::vec2 at, std::string& error) {
    SDL_Window* w = TargetWindow();
    if (!w) return NoWindow(error);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(w);
    e.button.which = 0;
    e.button.button = SdlButton(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = int(at.x);
    e.button.y = int(at.y);
    g_mouseAt = at;
    return Push(e, error);
}

}  // namespace sf
