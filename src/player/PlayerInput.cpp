/*
 * Merges keys, mouse and pad into a few questions a player asks each frame, answering presses and
 * turning only while time runs.
 */
#include "player/PlayerInput.h"

#include "platform/device/UserOptions.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace {
const std::string FIRE = "Fire2";
const std::string TURN_ABOUT = "Fire3";
const std::string LOOK = "Look";

bool Running() { return sf::Time::TimeScale() > 0.f; }
}  // namespace

bool PlayerInput::FirePressed() { return Running() && sf::Input::GetButtonDown(FIRE); }

bool PlayerInput::FireReleased() { return sf::Input::GetButtonUp(FIRE); }

bool PlayerInput::TurnAboutPressed() { return Running() && sf::Input::GetButtonDown(TURN_ABOUT); }

float PlayerInput::LookDegrees() {
    if (!Running()) return 0.f;
    // Mouse motion is a distance already covered, so no frame time enters: 50 counts at
    // sensitivity 1 turn 5 degrees.
    const float mouse = sf::Input::MouseLook().x * MOUSE_DEGREES_PER_COUNT * sf::UserOptions::MouseSensitivity() *
                        (sf::UserOptions::InvertMouse() ? -1.f : 1.f);
    // A held stick is a rate, so it is scaled by the frame time.
    const float stick = sf::Input::GetAxis(LOOK) * sf::UserOptions::StickTurnRate() * sf::Time::DeltaTime();
    return mouse + stick;
}

bool PlayerInput::Playing() { return Running() && !sf::GuiSystem::ModalShown(); }

void PlayerInput::KeepPointerWhilePlaying() {
    if (Playing()) sf::Input::RequestPointerCapture();
}
