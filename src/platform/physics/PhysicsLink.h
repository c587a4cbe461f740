#pragma once
// What a Bullet collision object stands for: one collider, or a rigid body made of several.
// Internal to physics (the user pointer of every Bullet object).

namespace sf {

class Collider;
class Rigidbody;

struct PhysicsLink {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    /// A collider's own object whose broadphase box is the one Bullet would work out for it
    /// now: it was bounded where it stands, and only PhysicsSystem moves it (see Place).
    bool bounded = false;
};

}  // namespace sf
