#pragma once
// Triangle surfaces of the primitive collider shapes (navmesh input, debug drawing); internal to
// physics. Triangles are wound so that cross(b - a, c - a) points out of the shape.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace sf::shapemesh {

/// A box of half extents `half` (already scaled), posed at pos/rot.
void AppendBox(std::vector<glm::vec3>& v, std::vector<int>& idx, const glm::vec3& pos, const glm::quat& rot,
               const glm::vec3& half);
/// A capsule along the local Y axis: radius, half the distance between the cap centres.
void AppendCapsule(std::vector<glm::vec3>& v, std::vector<int>& idx, const glm::vec3& pos, const glm::quat& rot,
                   float radius, float halfSegment);

/// Whether p (relative to the capsule's centre, in its frame, Y along the axis) is inside.
bool CapsuleContains(glm::vec3 p, float radius, float halfSegment);

}  // namespace sf::shapemesh
