#pragma once
// Frustum: six planes from a view-projection matrix, for culling and visibility tests.

#include <glm/glm.hpp>

namespace sf {

class Frustum {
public:
    Frustum() = default;
    /// viewProjection maps world to clip space (OpenGL convention, -w..w on all axes).
    explicit Frustum(const glm::mat4& viewProjection);
    /// True if the axis-aligned box touches the inside.
    bool Intersects(const glm::vec3& min, const glm::vec3& max) const;
    bool Contains(const glm::vec3& point) const;

private:
    glm::vec4 _planes[6]{};
};

}  // namespace sf
