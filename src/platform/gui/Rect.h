#pragma once
// Rect: an axis-aligned rectangle of the user interface, in canvas units or screen pixels
// (origin at the top left, y growing down). Contains is half-open, so two elements that share
// an edge never both hold a point on it.

#include <glm/glm.hpp>

namespace sf {

struct Rect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
    Rect Scaled(float s) const { return Rect{min * s, size * s}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace sf
