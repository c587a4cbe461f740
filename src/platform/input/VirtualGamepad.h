#pragma once
// VirtualGamepad: a game controller made of software, plugged into SDL as if a person had
// connected one, so that a windowed run can be played "with a gamepad" by a script: the window
// sees it arrive, its sticks and buttons move, and it leave, through SDL's own controller events.
// One at a time. Input scripts use it through three entry kinds:
//   {"t": 0.5, "pad": "attach"}                          plug it in ("detach": unplug it)
//   {"t": 1.0, "padAxis": "leftx", "value": 1}           a stick (-1..1, y down is +) or a
//                                                        trigger ("lefttrigger", 0..1)
//   {"t": 1.0, "padButton": "start", "down": true}       a button by SDL's name ("a", "back"...)
// It needs the controller subsystem, which the window starts.

#include <string>

namespace sf {

class VirtualGamepad {
public:
    static bool Attach(std::string& error);
    static bool Detach(std::string& error);
    static bool Attached();
    /// part: SDL's axis name; value -1..1 (triggers 0..1), clamped.
    static bool SetAxis(const std::string& part, float value, std::string& error);
    /// part: SDL's button name.
    static bool SetButton(const std::string& part, bool down, std::string& error);
};

}  // namespace sf
