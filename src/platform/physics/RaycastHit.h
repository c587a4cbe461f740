#pragma once
// RaycastHit: what a ray cast met first. A value for the moment of the query: read it at once,
// do not keep it across frames (the collider may be destroyed).

#include <glm/glm.hpp>

namespace sf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 Point{0.f};   ///< world space
    glm::vec3 Normal{0.f};  ///< unit, world space, pointing back toward the ray
    float Distance = 0.f;   ///< metres from the origin

    Collider* collider() const { return _collider; }
    GameObject* gameObject() const;
    Transform* transform() const;
    /// The rigid body the collider moves with, or null.
    Rigidbody* rigidbody() const;

private:
    friend class PhysicsSystem;
    Collider* _collider = nullptr;
};

}  // namespace sf
