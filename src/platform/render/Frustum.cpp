/*
 * Tests boxes and points against six inward-facing planes, where a signed distance of zero or more
 * to every plane means inside.
 */
#include "platform/render/Frustum.h"

namespace sf {

Frustum::Frustum(const glm::mat4& m) {
    // glm indexes by column, so after transposing t[i] is row i. The clip condition -w <= x then
    // reads (row 3 + row 0) · point >= 0.
    glm::mat4 t = glm::transpose(m);
    _planes[0] = t[3] + t[0];
    _planes[1] = t[3] - t[0];
    _planes[2] = t[3] + t[1];
    _planes[3] = t[3] - t[1];
    _planes[4] = t[3] + t[2];
    _planes[5] = t[3] - t[2];
    for (auto& p : _planes) p /= glm::length(glm::vec3(p));
}

bool Frustum::Intersects(const glm::vec3& mn, const glm::vec3& mx) const {
    for (auto& p : _planes) {
        // The corner furthest along the plane's normal.
        glm::vec3 v(p.x >= 0 ? mx.x : mn.x, p.y >= 0 ? mx.y : mn.y, p.z >= 0 ? mx.z : mn.z);
        // If even this corner is behind one plane, so is the whole box. Passing all six can still
        // include a box just outside a frustum edge.
        if (glm::dot(glm::vec3(p), v) + p.w < 0) return false;
    }
    return true;
}

bool Frustum::Contains(const glm::vec3& q) const {
    for (auto& p : _planes)
        if (glm::dot(glm::vec3(p), q) + p.w < 0) return false;
    return true;
}

}  // namespace sf
