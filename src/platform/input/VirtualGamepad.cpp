/*
 * Plugs a virtual joystick into SDL and sets its axes and buttons on request. The only shared
 * state is the pad's instance id, from which each operation looks the joystick up afresh. Attach
 * has to succeed before SetAxis, SetButton or Detach can work; these three go through Ready, which
 * says what is lacking. A static initialiser registers the script kinds, whose actions call the
 * same methods and log a failure as a warning, so the run goes on.
 */
#include "platform/input/VirtualGamepad.h"

#include "platform/content/JsonFile.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace sf {
namespace {

// Kept by instance id, not by handle: the window may shut the controller subsystem down (and
// close every joystick) while a pad is attached, and an id then simply finds nothing.
SDL_JoystickID g_padId = -1;

// An id that SDL no longer has open is forgotten here, which lets Attach plug in a new pad. While
// the joystick subsystem is down the result is null and the id is left alone.
SDL_Joystick* Handle() {
    if (g_padId < 0 || !SDL_WasInit(SDL_INIT_JOYSTICK)) return nullptr;
    SDL_Joystick* j = SDL_JoystickFromInstanceID(g_padId);
    if (!j) g_padId = -1;
    return j;
}

bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// SDL reads a trigger from the whole range of its joystick axis: -32768 is released, 32767
// fully pulled (0 would be half-way).
Sint16 RawAxis(float v, bool trigger) {
    // Expects v already clamped, since a larger value would not fit Sint16. A trigger at 0 gives
    // -32768 and at 1 gives 32767; a stick at -1 gives -32767, so both directions reach equally
    // far from 0.
    return Sint16(trigger ? std::lround(-32768.f + v * 65535.f) : std::lround(v * 32767.f));
}

bool Ready(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return Fail(error, "no game controller support is running (a window starts it; headless runs have none)");
    if (!Handle()) return Fail(error, "no virtual gamepad is attached");
    return true;
}

// The device index of our pad now (indices shift as devices come and go).
int CurrentIndex() {
    // Matches on the instance id, which stays the same for as long as the device is connected.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == g_padId) return i;
    return -1;
}

// Only the initialiser's side effect matters: it adds the kinds before main, ahead of any script
// load there. A word other than attach or detach fails the load, whereas an unknown axis or button
// name is looked up only when the entry falls due and gives a warning.
[[maybe_unused]] const bool g_registered = [] {
    InputScript::AddHandler("pad", [](const JsonReader& e) -> InputScript::Action {
        e.OnlyKeys({"t", "pad"});
        std::string what = e["pad"].Get<std::string>();
        if (what != "attach" && what != "detach") e["pad"].Fail("expected attach or detach, not " + e["pad"].Describe());
        return [what] {
            std::string error;
            if (!(what == "attach" ? VirtualGamepad::Attach(error) : VirtualGamepad::Detach(error)))
                Log::Warningf("input script: {}", error);
        };
    });
    InputScript::AddHandler("padAxis", [](const JsonReader& e) -> InputScript::Action {
        e.OnlyKeys({"t", "padAxis", "value"});
        std::string axis = e["padAxis"].Get<std::string>();
        float value = e["value"].Get<float>();
        return [axis, value] {
            std::string error;
            if (!VirtualGamepad::SetAxis(axis, value, error)) Log::Warningf("input script: {}", error);
        };
    });
    InputScript::AddHandler("padButton", [](const JsonReader& e) -> InputScript::Action {
        e.OnlyKeys({"t", "padButton", "down"});
        std::string button = e["padButton"].Get<std::string>();
        bool down = e.Get("down", true);
        return [button, down] {
            std::string error;
            if (!VirtualGamepad::SetButton(button, down, error)) Log::Warningf("input script: {}", error);
        };
    });
    return true;
}();

}  // namespace

bool VirtualGamepad::Attached() { return Handle() != nullptr; }

bool VirtualGamepad::Attach(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return Fail(error, "no game controller support is running (a window starts it; headless runs have none)");
    if (Handle()) return Fail(error, "a virtual gamepad is already attached");
    // Laid out as SDL's controller axes and buttons, so SDL maps it as a game controller itself.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One joystick axis or button for each of SDL's controller enum values, in the same order.
    // SetAxis and SetButton rely on this when they pass the controller enum as the joystick index.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Stickfront virtual gamepad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return Fail(error, std::string("cannot attach a virtual gamepad: ") + SDL_GetError());
    // Opening is needed as well as attaching: SDL_JoystickFromInstanceID, on which Handle rests,
    // finds only opened joysticks.
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) {
        // Undoes the attachment, so a failed Attach does not leave a pad plugged in that no id
        // leads to.
        SDL_JoystickDetachVirtual(index);
        return Fail(error, std::string("cannot open the virtual gamepad: ") + SDL_GetError());
    }
    g_padId = SDL_JoystickInstanceID(j);
    // Triggers rest released, as a real pad's do.
    for (auto t : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) SDL_JoystickSetVirtualAxis(j, t, RawAxis(0.f, true));
    return true;
}

bool VirtualGamepad::Detach(std::string& error) {
    if (!Ready(error)) return false;
    // Has to be looked up before the id is cleared, because CurrentIndex compares against it.
    int index = CurrentIndex();
    SDL_JoystickClose(Handle());
    // Cleared before the detach is tried, so Attached is false afterwards even when SDL refuses.
    g_padId = -1;
    if (index < 0 || SDL_JoystickDetachVirtual(index) != 0)
        return Fail(error, std::string("cannot detach the virtual gamepad: ") + SDL_GetError());
    return true;
}

bool VirtualGamepad::SetAxis(const std::string& part, float value, std::string& error) {
    if (!Ready(error)) return false;
    SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(part.c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) return Fail(error, "\"" + part + "\" is not a gamepad axis");
    bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Infinities and NaN become 0 before any clamping, as std::clamp would let a NaN through to
    // the rounding. For a trigger 1.7 becomes 1 and -0.4 becomes 0; for a stick -3 becomes -1.
    float v = std::isfinite(value) ? std::clamp(value, trigger ? 0.f : -1.f, 1.f) : 0.f;
    // SDL stores the value and reports it at its next joystick update, so the controller event
    // does not appear within this call.
    if (SDL_JoystickSetVirtualAxis(Handle(), axis, RawAxis(v, trigger)) != 0)
        return Fail(error, std::string("cannot move the virtual gamepad's ") + part + ": " + SDL_GetError());
    return true;
}

bool VirtualGamepad::SetButton(const std::string& part, bool down, std::string& error) {
    if (!Ready(error)) return false;
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(part.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return Fail(error, "\"" + part + "\" is not a gamepad button");
    // As with axes, the press shows at SDL's next joystick update; a down and an up set before
    // that update leave only the last state to be seen.
    if (SDL_JoystickSetVirtualButton(Handle(), button, down ? SDL_PRESSED : SDL_RELEASED) != 0)
        return Fail(error, std::string("cannot press the virtual gamepad's ") + part + ": " + SDL_GetError());
    return true;
}

}  // namespace sf
