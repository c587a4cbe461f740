#pragma once
// CharacterMover: the character controller — an upright capsule moved only by Move. It sweeps
// the capsule through the world, slides along walls, climbs steps up to `_stepOffset` and walkable
// slopes up to `_slopeLimit`, and stays `_skinWidth` clear of what it touches. It is not pushed
// by anything and does not push rigid bodies; trigger volumes notice it. It is also a collider
// (rays hit its capsule).

#include "platform/physics/Collider.h"
#include "platform/physics/MovingBody.h"

namespace sf {

/// Which sides touched something during the last Move.
enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

class CharacterMover : public Collider, public MovingBody {
    SF_COMPONENT(CharacterMover)
public:
    /// Moves by a world displacement (metres) now, as far as the world allows; returns the
    /// collision flags of this move.
    int Move(const glm::vec3& displacement);
    /// The last Move ended standing on walkable ground.
    bool IsGrounded() const { return _grounded; }
    /// What the last Move achieved, in m/s (its actual displacement over the frame time).
    glm::vec3 Velocity() const { return _velocity; }
    int Flags() const { return _flags; }

    float Radius() const { return _radius; }
    float Height() const { return _height; }
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float s) { _stepOffset = s; }
    /// Degrees from horizontal.
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float deg) { _slopeLimit = deg; }
    void SetRadius(float r);
    void SetHeight(float h);

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    void AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const override;
    bool ContainsPoint(const glm::vec3& world) const override;
    /// Always upright.
    glm::quat ShapeRotation() const override { return glm::quat(1, 0, 0, 0); }
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Sweep;
    void Dimensions(float& radius, float& halfSegment) const;

    float _radius = 0.5f;
    float _height = 2.f;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.f;
    float _skinWidth = 0.02f;

    bool _grounded = false;
    int _flags = 0;
    glm::vec3 _velocity{0.f};
};

}  // namespace sf
