// The on-screen joystick walks its target through the target's character mover, so walking
// sweeps and slides along walls like every other move; a target without one is simply moved.

#include "platform/gui/Joystick.h"
#include "platform/physics/CharacterMover.h"

namespace sf {
namespace {
const bool installed = [] {
    Joystick::SetMoverDrive([](GameObject& target, const glm::vec3& displacement) {
        if (auto* mover = target.GetComponent<CharacterMover>()) mover->Move(displacement);
        else target.transform().Translate(displacement);
    });
    return true;
}();
}  // namespace
}  // namespace sf
