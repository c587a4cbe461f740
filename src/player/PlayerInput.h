#pragma once
// PlayerInput: the player's controls on a keyboard, a mouse and a gamepad, read the same way by
// the armed and the zombie player, in the arena and in level mode. The touch controls reach the
// players through the HUD's pointer handlers; these are the rest, as the input bindings name
// them:
//  - "Fire2" (Ctrl, Z, Return, the left mouse button while the pointer is captured, the pad's
//    triggers and A) starts and stops firing as pressing and releasing FIRE do;
//  - "Fire3" (R, the right mouse button, the pad's B and shoulders) turns about as TURN does;
//  - the captured mouse's sideways motion and the pad's right stick (axis "Look") turn the
//    player in its turning step, beside the joystick's turning, at the sensitivity and rate the
//    options set. The mouse's up and down motion does nothing: the line of fire is a vertical
//    fan that hits high and low alike, so there is nothing to aim up or down at.
// Presses count while the game runs (time scale above 0); a release always counts, so a control
// let go during a pause does not go on firing after it.
//
// It also decides, in one place, whether the game is being played, and asks the engine for the
// pointer while it is: the live player calls KeepPointerWhilePlaying every frame, so a death, a
// pause (time scale 0), any panel that covers the screen (pause, options, menus, dialogs,
// adverts) or a scene without a player lets the pointer go, without any of them knowing.

class PlayerInput {
public:
    /// Degrees the mouse turns the player per count of its motion at sensitivity 1.
    static constexpr float MOUSE_DEGREES_PER_COUNT = 0.1f;

    static bool FirePressed();
    static bool FireReleased();
    static bool TurnAboutPressed();
    /// Degrees to turn this frame (positive turns right) from the mouse and the right stick.
    static float LookDegrees();
    /// The live player calls this every frame; it asks for the pointer while the game is played.
    static void KeepPointerWhilePlaying();
    /// The game is being played: it runs and no panel covers the screen.
    static bool Playing();
};
