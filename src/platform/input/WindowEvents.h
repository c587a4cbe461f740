#pragma once
// WindowEvents: puts keyboard and mouse events into the window system's own event queue, as the
// devices would, so that a script drives a windowed run through the very path a person's hands
// take (the window's event translation, the development windows' filter, pointer routing).
// Input scripts use it through two entry kinds:
//   {"t": 1.0, "windowKey": "W", "down": true}           a key by SDL's name goes down (false: up)
//   {"t": 2.0, "windowMouse": "down", "at": [600, 300]}   the left button at a window point:
//                                                         "down", "up" or "move"
//   {"t": 2.0, "windowMouse": "down", "on": "HUD/Fire"}   ... at a UI element's centre
//   {"t": 2.1, "windowMouse": "up", "mouseButton": 1}     a button (0 left, the default, 1 right,
//                                                         2 middle) where the mouse is (no "at"
//                                                         or "on")
//   {"t": 2.2, "windowMouse": "motion", "by": [40, 0]}    the mouse moves by so many points (a
//                                                         captured pointer turns the player)
//   {"t": 2.5, "windowFinger": "down", "finger": 1, "on": "HUD/Stick"}
//                                                         a finger on a touch screen ("at" or
//                                                         "on"; "down", "move", "up")
//   {"t": 3.0, "windowFocus": "lost"}                     the window loses the focus ("gained")
// Events are seen by the window in the next frame. Without a window nothing is sent and a
// warning says why.

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace sf {

class WindowEvents {
public:
    /// A window is open to receive events.
    static bool Available();
    /// key: SDL's key name ("W", "Escape", "Left Ctrl"); false for an unknown name or no window.
    static bool PushKey(const std::string& key, bool down, std::string& error);
    /// at: window points. button 0 left, 1 right, 2 middle.
    static bool PushMouseMove(glm::vec2 at, std::string& error);
    /// A motion by so many points from where the mouse is (the pointer stays in the window).
    static bool PushMouseMotion(glm::vec2 by, std::string& error);
    static bool PushMouseButton(int button, bool down, glm::vec2 at, std::string& error);
    /// phase 0 down, 1 move, 2 up; at: window points.
    static bool PushFinger(int finger, int phase, glm::vec2 at, std::string& error);
    /// The window's focus as the window system reports it (another window was clicked).
    static bool PushFocus(bool gained, std::string& error);

    /// Finds a UI element's centre in window points (installed by the user interface).
    using Locator = std::function<bool(const std::string& element, glm::vec2& centre, std::string& error)>;
    static void SetElementLocator(Locator locator);
};

}  // namespace sf
