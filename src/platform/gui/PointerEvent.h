#pragma once
// PointerEvent: what a user-interface element is told about a pointer (the mouse or a finger).

#include <glm/glm.hpp>

namespace sf {

struct PointerEvent {
    static constexpr int Mouse = -1;  ///< pointerId of the mouse; fingers use their finger id

    int pointerId = Mouse;
    glm::vec2 position{0.f};       ///< screen pixels, origin top left
    glm::vec2 delta{0.f};          ///< pixels moved since the previous event of this pointer
    glm::vec2 pressPosition{0.f};  ///< where the pointer went down
};

}  // namespace sf
