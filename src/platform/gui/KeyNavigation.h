#pragma once
// KeyNavigation: marks a part of the interface (a menu, a dialog) where the keyboard moves the
// focus between controls as a pad's d-pad does: while one is active on screen, the arrow keys
// move the focus, Tab steps through the controls and Return or Space presses the focused one.
// It carries nothing else; elsewhere the arrow keys are left to the game.

#include "platform/scene/Component.h"

namespace sf {

class KeyNavigation : public Component {
    SF_COMPONENT(KeyNavigation)
};

}  // namespace sf
