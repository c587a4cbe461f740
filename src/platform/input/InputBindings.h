#pragma once
// InputBindings: which keys hold each named button and push each axis, and what a gamepad's
// sticks, triggers and buttons feed — read from assets/config/input.json, then from an
// input.json in the data directory, whose entries override the shipped ones.

#include <map>
#include <string>

namespace sf {

class InputBindings {
public:
    /// Applies the shipped bindings and the user's overrides; a broken file is an error line
    /// and the bindings it would have changed stay as they were.
    static void Load(const std::string& userDir);

    /// What a gamepad part feeds: "Fire2" (a button), "key:Escape" (a key), or an axis name,
    /// with a leading "-" to invert it. Empty when unbound.
    static std::string GamepadButton(const std::string& part);
    static std::string GamepadAxis(const std::string& part);
    /// Stick values below this read as 0.
    static float Deadzone();
};

}  // namespace sf
