/*
 * Puts made-up keyboard, mouse, finger and focus events into SDL's queue, where the window's event
 * handling meets them as it would a device's. A static initialiser registers the script kinds;
 * each checks its entry at load and returns an action that resolves the place, if there is one,
 * and calls the matching Push method. The methods share the scripted mouse position, which moves
 * and clicks update, and the element locator, which must be set before an entry aimed "on" an
 * element falls due. Failures come back as false with a text, which the actions log as warnings.
 */
#include "platform/input/WindowEvents.h"

#include "platform/content/JsonFile.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace sf {
namespace {

// Empty until SetElementLocator is called; Locate tests for that before calling it.
WindowEvents::Locator& TheLocator() {
    static WindowEvents::Locator l;
    return l;
}

// Where the scripted mouse is, in window points: SDL does not track pushed events, and a
// relative motion or a click without a place starts from here.
glm::vec2 g_mouseAt{0.f};

// Takes the window whose GL context is current on the calling thread, so events have to be pushed
// from the thread that holds the context. Null without video, which the Push methods turn into the
// NoWindow error.
SDL_Window* TargetWindow() { return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr; }

bool NoWindow(std::string& error) {
    error = "no window is open to send the event to (windowed runs only)";
    return false;
}

// SDL copies the event, so callers may pass a local. A result of 0 means that an event filter
// dropped it, and this counts as success; only a negative result is an error.
bool Push(SDL_Event& e, std::string& error) {
    if (SDL_PushEvent(&e) < 0) {
        error = std::string("the event queue refused the event: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Script numbers differ from SDL's, where left is 1, middle 2 and right 3: script 1 becomes SDL 3.
// Any number other than 1 or 2 gives left.
Uint8 SdlButton(int button) { return button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT; }

// Where a scripted mouse or finger goes: "at": [x, y] in window points, or "on": a UI element,
// found when the entry falls due; a click may leave the place out (the mouse stays where it is:
// a captured mouse has no place to aim at).
struct MouseTarget {
    bool onElement = false;
    // Set when the entry names no place; Locate then uses the scripted mouse's position.
    bool here = false;
    glm::vec2 at{0};
    std::string element;

    static MouseTarget Read(const JsonReader& e, bool placeOptional = false) {
        MouseTarget m;
        if (placeOptional && !e.Has("at") && !e.Has("on")) {
            m.here = true;
            return m;
        }
        // Equal answers mean either both keys or neither, and both cases are refused.
        if (e.Has("at") == e.Has("on")) e.Fail("give the place as \"at\": [x, y] or \"on\": \"UI element\"");
        if (e.Has("at")) m.at = e["at"].Get<glm::vec2>();
        else {
            m.onElement = true;
            m.element = e["on"].Get<std::string>();
        }
        return m;
    }
    // Runs when the entry falls due and not at load, so "here" includes the moves made by earlier
    // entries, and an element is found where it is at that moment.
    bool Locate(glm::vec2& out, std::string& error) const {
        if (!onElement) {
            out = here ? g_mouseAt : at;
            return true;
        }
        if (!TheLocator()) {
            error = "no user interface to find \"" + element + "\" in";
            return false;
        }
        return TheLocator()(element, out, error);
    }
};

// Returns the matching option, or fails with the list gathered on the way. Nothing is returned
// after Fail, so this depends on Fail throwing.
std::string Choice(const JsonReader& r, std::initializer_list<const char*> options) {
    std::string what = r.Get<std::string>(), list;
    for (const char* o : options) {
        if (what == o) return what;
        list += (list.empty() ? "" : ", ") + std::string(o);
    }
    r.Fail("expected one of " + list + ", not " + r.Describe());
}

// A well-formed entry that cannot be carried out (no window, no such element) is a warning,
// not a malformed entry.
[[maybe_unused]] const bool g_registered = [] {
    InputScript::AddHandler("windowKey", [](const JsonReader& e) -> InputScript::Action {
        e.OnlyKeys({"t", "windowKey", "down"});
        std::string key = e["windowKey"].Get<std::string>();
        bool down = e.Get("down", true);
        return [key, down] {
            std::string error;
            if (!WindowEvents::PushKey(key, down, error)) Log::Warningf("input script: {}", error);
        };
    });
    InputScript::AddHandler("windowMouse", [](const JsonReader& e) -> InputScript::Action {
        // Read before OnlyKeys, because the fields allowed depend on it: "by" belongs to a motion
        // alone, "mouseButton" to a press or release.
        std::string what = Choice(e["windowMouse"], {"down", "up", "move", "motion"});
        if (what == "motion") {
            e.OnlyKeys({"t", "windowMouse", "by"});
            const glm::vec2 by = e["by"].Get<glm::vec2>();
            return [by] {
                std::string error;
                if (!WindowEvents::PushMouseMotion(by, error)) Log::Warningf("input script: {}", error);
            };
        }
        if (what == "move") e.OnlyKeys({"t", "windowMouse", "at", "on"});
        else e.OnlyKeys({"t", "windowMouse", "at", "on", "mouseButton"});
        // As the headless "pointer" entries: 0 left, 1 right, 2 middle.
        const int button = e.Get("mouseButton", 0, 0, 2);
        // A press or release may leave out its place; a move may not.
        MouseTarget target = MouseTarget::Read(e, what != "move");
        return [what, target, button] {
            glm::vec2 at;
            std::string error;
            // The push is skipped when the place cannot be found, so error still holds the
            // locator's reason.
            bool ok = target.Locate(at, error) &&
                      (what == "move" ? WindowEvents::PushMouseMove(at, error)
                                      : WindowEvents::PushMouseButton(button, what == "down", at, error));
            if (!ok) Log::Warningf("input script: {}", error);
        };
    });
    InputScript::AddHandler("windowFinger", [](const JsonReader& e) -> InputScript::Action {
        e.OnlyKeys({"t", "windowFinger", "finger", "at", "on"});
        std::string what = Choice(e["windowFinger"], {"down", "move", "up"});
        int finger = e["finger"].Get<int>();
        MouseTarget target = MouseTarget::Read(e);
        // The numbering PushFinger expects: 0 down, 1 move, 2 up.
        int phase = what == "down" ? 0 : what == "move" ? 1 : 2;
        return [finger, phase, target] {
            glm::vec2 at;
            std::string error;
            if (!target.Locate(at, error) || !WindowEvents::PushFinger(finger, phase, at, error))
                Log::Warningf("input script: {}", error);
        };
    });
    InputScript::AddHandler("windowFocus", [](const JsonReader& e) -> InputScript::Action {
        e.OnlyKeys({"t", "windowFocus"});
        bool gained = Choice(e["windowFocus"], {"lost", "gained"}) == "gained";
        return [gained] {
            std::string error;
            if (!WindowEvents::PushFocus(gained, error)) Log::Warningf("input script: {}", error);
        };
    });
    return true;
}();

}  // namespace

bool WindowEvents::Available() { return TargetWindow() != nullptr; }

// The locator is kept and called later, so whatever it refers to must live until another one
// replaces it. Setting an empty one makes "on" entries warn again.
void WindowEvents::SetElementLocator(Locator locator) { TheLocator() = std::move(locator); }

bool WindowEvents::PushKey(const std::string& key, bool down, std::string& error) {
    SDL_Window* w = TargetWindow();
    if (!w) return NoWindow(error);
    SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
    if (code == SDLK_UNKNOWN) {
        error = "\"" + key + "\" is not a key name";
        return false;
    }
    // Zeroed, so the repeat count stays 0 and the press reads as a fresh one, not as a key held
    // down.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(w);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    // The name gives a key code; the scancode is the physical key that carries it in the current
    // keyboard layout.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    e.key.keysym.mod = KMOD_NONE;
    return Push(e, error);
}

// Takes at in window points. In a window of 1920 by 1080, (480, 270) is sent as (0.25, 0.25); a
// point outside the window gives a fraction below 0 or above 1, as nothing is clamped.
bool WindowEvents::PushFinger(int finger, int phase, glm::vec2 at, std::string& error) {
    SDL_Window* w = TargetWindow();
    if (!w) return NoWindow(error);
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    // Guards the divisions below against a zero size.
    if (width <= 0 || height <= 0) {
        error = "the window has no size";
        return false;
    }
    SDL_Event e{};
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    // One touch device for all scripted fingers, so only the finger number tells them apart; a
    // finger's down, moves and up must carry the same number.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.windowID = SDL_GetWindowID(w);
    // SDL reports fingers as fractions of the window.
    e.tfinger.x = at.x / float(width);
    e.tfinger.y = at.y / float(height);
    e.tfinger.pressure = phase == 2 ? 0.f : 1.f;
    return Push(e, error);
}

// Only the notification is queued; the window system's real focus does not change.
bool WindowEvents::PushFocus(bool gained, std::string& error) {
    SDL_Window* w = TargetWindow();
    if (!w) return NoWindow(error);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return Push(e, error);
}

// Expressed as a motion from the current position: from (100, 50) to (300, 40) is a motion by
// (200, -10), which ends at the target if that lies inside the window.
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
    // The position is clamped but the relative part is not: in a window 800 wide, a motion by 50
    // from x = 790 reports x = 799 and xrel = 50. g_mouseAt keeps its fraction, so three motions
    // of 0.4 from 0 add up to 1.2.
    e.motion.x = int(g_mouseAt.x);
    e.motion.y = int(g_mouseAt.y);
    e.motion.xrel = int(std::lround(by.x));
    e.motion.yrel = int(std::lround(by.y));
    return Push(e, error);
}

// Sends no motion event of its own; the place travels inside the button event.
bool WindowEvents::PushMouseButton(int button, bool down, glm::vec2 at, std::string& error) {
    SDL_Window* w = TargetWindow();
    if (!w) return NoWindow(error);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(w);
    e.button.which = 0;
    e.button.button = SdlButton(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Each press counts as a single click, however quickly two follow each other.
    e.button.clicks = 1;
    e.button.x = int(at.x);
    e.button.y = int(at.y);
    // Remembered so that the next relative motion, or a click without a place, starts from here.
    g_mouseAt = at;
    return Push(e, error);
}

}  // namespace sf
