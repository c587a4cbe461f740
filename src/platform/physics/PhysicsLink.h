#pragma once
// What a Bullet collision object stands for: one collider, or a rigid body made of several.
// Internal to physics (the user pointer of every Bullet object).

namespace sf {

class Collider;
class Rigidbody;

struct PhysicsLink {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace sf
