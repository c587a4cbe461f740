#pragma once
// MovingBody: marks the components that make their object (and the colliders below it) a moving
// body: Rigidbody, CharacterMover and NavAgent. Colliders of a moving body follow it as
// kinematic objects and are what trigger volumes notice; everything else is static scenery.

namespace sf {

class GameObject;

class MovingBody {
public:
    virtual ~MovingBody() = default;

protected:
    /// Call from OnEnable and OnDisable: the colliders below change between static and moving.
    static void MovingChanged(GameObject* go);
};

}  // namespace sf
