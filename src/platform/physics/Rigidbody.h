#pragma once
// Rigidbody: makes its object a body that physics moves — gravity, forces, contacts with solid
// colliders, joints — and that drives the object's transform after every fixed step. The solid
// colliders on its object and on children without a body of their own form its shape, fixed
// as they stand when the body is built. A kinematic body is moved by its transform
// instead and pushes dynamic bodies without being pushed. A frozen body stays where it is as
// scenery: its colliders still block and are hit by rays, but physics no longer moves it, its
// joints let go and it costs a step nothing (a corpse that has come to rest).

#include "platform/physics/MovingBody.h"
#include "platform/physics/PhysicsLink.h"
#include "platform/scene/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace sf {

class Collider;

enum class ForceMode {
    Force,           ///< newtons, applied over the next fixed step: dv = F * 0.02 / m
    Acceleration,    ///< m/s², over the next fixed step, whatever the mass
    Impulse,         ///< N·s, at once: dv = I / m
    VelocityChange,  ///< m/s, at once, whatever the mass
};

class Rigidbody : public Component, public MovingBody {
    SF_COMPONENT(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    /// kg, > 0.
    float Mass() const { return _mass; }
    void SetMass(float kg);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool on);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool on);

    /// m/s, world space.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    /// rad/s, world space.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    /// World-space force on the centre of mass; see ForceMode for the units.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// The same in the body's own axes.
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// World-space torque (N·m over the next fixed step, or N·m·s at once for impulses).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Whether the body has come to rest (Bullet put it to sleep, or it is frozen).
    bool IsSleeping() const;
    bool IsFrozen() const { return _frozen; }
    /// Freezing drops the motion; a body thawed again starts at rest, and its joints hold it
    /// from the pose it is in then.
    void SetFrozen(bool on);
    void WakeUp();

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Joint;
    void Changed();

    float _mass = 1.f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _frozen = false;
    float _drag = 0.f;         // linear damping, 1/s
    float _angularDrag = 0.05f;

    // Forces wait for the next fixed step; velocities set before the body exists wait for it.
    glm::vec3 _pendingForce{0.f}, _pendingTorque{0.f};
    glm::vec3 _setVelocity{0.f}, _setAngular{0.f};
    bool _velocitySet = false, _angularSet = false;

    // Bullet state, kept by PhysicsSystem.
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    std::vector<std::unique_ptr<btCollisionShape>> _childShapes;
    std::vector<Collider*> _colliders;  // by compound child index
    std::unique_ptr<PhysicsLink> _link;
    glm::mat4 _syncedPose{0.f};
    bool _registered = false;
    int _index = -1;           // place among the registered bodies
    bool _syncQueued = false;  // waiting for the next sync of moved objects
};

}  // namespace sf
