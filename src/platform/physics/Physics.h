#pragma once
// Physics: the queries game code asks of the physics world, and its gravity. Queries see the
// scene as it is at the call (objects moved this frame included).

#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>

namespace sf {

class Physics {
public:
    static constexpr uint32_t DefaultRaycastLayers = Layers::DefaultRaycastLayers;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// The nearest solid collider on a layer of layerMask along the ray, up to maxDistance metres
    /// (Infinity: no limit). Trigger volumes are never hit, nor a collider the ray starts inside.
    /// direction need not be unit length; a zero direction hits nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = DefaultRaycastLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit) {
        return Raycast(origin, direction, Infinity, hit);
    }

    /// m/s², (0, -9.81, 0) unless changed.
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& g);
    /// Brings the physics world up to date with moved and changed objects now (queries do it
    /// themselves).
    static void SyncTransforms();
};

}  // namespace sf
