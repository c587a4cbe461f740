#pragma once
// InputBindings: which keys hold each named button and push each axis, and what a gamepad's
// sticks, triggers and buttons feed — read from assets/config/input.json, then from an
// input.json in the data directory, whose entries override the shipped ones. An entry that is
// not what it should be (a key name no keyboard has, a list that is not a list) keeps what it
// would have replaced; one error line names every such entry of a file.
//
// The shipped file also lists the player's actions, in the order the controls panel shows them:
// each one a named button or one side of an axis, which the player may rebind, or keys the game
// reads itself, which stay as they are. A rebinding is written to the data directory's
// input.json at once, as the entries that differ from the shipped ones; what else that file
// holds is kept.

#include <map>
#include <string>
#include <vector>

namespace sf {

class InputBindings {
public:
    struct Action {
        std::string label;  ///< as the player reads it: "Fire", "Walk forward"
        std::string button;  ///< a named button ("Fire2"), or
        std::string axis;    ///< an axis ("Vertical"), with
        int side = 0;        ///< the side its keys push: -1 or +1
        /// Keys the game reads itself (Escape, F11): shown, never rebound. An action with these
        /// may still name an axis or button for the pad parts that feed it ("Look").
        std::vector<std::string> fixedKeys;
        bool Rebindable() const { return fixedKeys.empty(); }
    };

    /// Applies the shipped bindings and the user's overrides from userDir (empty: none).
    static void Load(const std::string& userDir);

    /// What a gamepad part feeds: "Fire2" (a button), "key:Escape" (a key), or an axis name,
    /// with a leading "-" to invert it. Empty when unbound.
    static std::string GamepadButton(const std::string& part);
    static std::string GamepadAxis(const std::string& part);
    /// Stick values below this read as 0.
    static float Deadzone();

    /// The player's actions, in order.
    static const std::vector<Action>& Actions();
    /// The keys (and mouse buttons) an action has now.
    static std::vector<std::string> KeysOf(const Action& action);
    /// The gamepad parts that feed an action ("righttrigger", "leftx"), in SDL's names.
    static std::vector<std::string> PadPartsOf(const Action& action);
    /// A key name a keyboard can have, or a mouse button's ("Mouse Left").
    static bool IsKeyName(const std::string& key);

    enum class Outcome {
        Saved,    ///< applied and written to the user's input.json
        Applied,  ///< applied for this run; the file could not be written (error says why)
        Refused,  ///< nothing changed (error says why)
    };
    /// Makes key (a key or a mouse button) the action's key in place of its keys of the same
    /// kind (a key replaces keys, a mouse button mouse buttons), takes it off every other
    /// action, applies it and writes it to the user's input.json. A fixed action, a key kept
    /// for the game (Escape) or an unknown key name is refused.
    static Outcome Rebind(const Action& action, const std::string& key, std::string& error);
    /// Every action back to its shipped keys, and the user's file with it (never refused).
    static Outcome ResetToDefaults(std::string& error);
    /// The user's input.json ("" when no data directory was given).
    static std::string UserFile();
};

}  // namespace sf
