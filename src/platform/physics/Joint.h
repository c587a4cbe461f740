#pragma once
// Joint: ties the rigid body on this object to `_connectedBody` (or to the world when there is
// none) at `_anchor`, a point in this object's local frame. The two bodies do not collide with
// each other unless `_enableCollision`. Ragdolls are bodies linked by joints.

#include "platform/scene/Component.h"

#include <glm/glm.hpp>

#include <memory>

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace sf {

class Rigidbody;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const glm::vec3& Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& a);
    /// Whether Bullet holds the constraint now (both bodies exist).
    bool IsConnected() const { return _constraint != nullptr; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The constraint between a and b (null: the world); the frames are the joint's frame in
    /// each body's local space (for the world, in world space). The joint's axis is X of the frame.
    virtual std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                      const btTransform& frameB) const = 0;
    /// The local direction the joint's frame X axis takes (the twist axis of cone joints).
    virtual glm::vec3 Axis() const { return glm::vec3(1, 0, 0); }
    void Changed();

    Ref<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.f};
    bool _enableCollision = false;

private:
    friend class PhysicsSystem;
    std::unique_ptr<btTypedConstraint> _constraint;
    btRigidBody* _builtA = nullptr;
    btRigidBody* _builtB = nullptr;
    bool _registered = false;
};

}  // namespace sf
