/*
 * Registers joints with the physics system while they are enabled and builds the Bullet constraint
 * for each kind. Create receives the joint frames ready-made, and a null second body selects
 * Bullet's one-body constructors. Changing the connected body or the anchor on a registered joint
 * takes it out of the system and puts it back.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PointJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <btBulletDynamicsCommon.h>

namespace sf {

SF_REGISTER_COMPONENT(PointJoint);
SF_REGISTER_COMPONENT(ConeTwistJoint);

// Out of line: the Bullet members are incomplete types in the header.
Joint::Joint() = default;

// Covers a joint destroyed while still registered, so the system is not left holding a dangling
// pointer.
Joint::~Joint() {
    if (_registered)
        if (auto* sys = PhysicsSystem::Instance()) sys->Unregister(this);
}

void Joint::Reflect(Reflector& r) {
    r.Field("_connectedBody", _connectedBody);
    r.Field("_anchor", _anchor);
    r.Field("_enableCollision", _enableCollision);
}

void Joint::OnEnable() {
    if (auto* sys = PhysicsSystem::Instance()) sys->Register(this);
}
void Joint::OnDisable() {
    if (auto* sys = PhysicsSystem::Instance()) sys->Unregister(this);
}

// The old registration has to go before the new one is made. An unregistered joint just keeps the
// new values until it is enabled.
void Joint::Changed() {
    if (!_registered) return;
    if (auto* sys = PhysicsSystem::Instance()) {
        sys->Unregister(this);
        sys->Register(this);
    }
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    Changed();
}
void Joint::SetAnchor(const glm::vec3& a) {
    _anchor = a;
    Changed();
}

std::unique_ptr<btTypedConstraint> PointJoint::Create(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                      const btTransform& frameB) const {
    // Only the frames' origins matter, since a ball joint leaves rotation free. Without a second
    // body, Bullet holds the pivot at the world point where it lies on creation.
    if (b) return std::make_unique<btPoint2PointConstraint>(a, *b, frameA.getOrigin(), frameB.getOrigin());
    return std::make_unique<btPoint2PointConstraint>(a, frameA.getOrigin());
}

void ConeTwistJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("_axis", _axis);
    r.Field("_swingSpan1", _swingSpan1);
    r.Field("_swingSpan2", _swingSpan2);
    r.Field("_twistSpan", _twistSpan);
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::Create(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                          const btTransform& frameB) const {
    std::unique_ptr<btConeTwistConstraint> c =
        b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB) : std::make_unique<btConeTwistConstraint>(a, frameA);
    const float rad = 3.14159265f / 180.f;
    // Bullet takes radians: the default 45 degree swings become about 0.785 and the 30 degree
    // twist about 0.524. Twist is measured about the frames' X axis.
    c->setLimit(_swingSpan1 * rad, _swingSpan2 * rad, _twistSpan * rad);
    return c;
}

}  // namespace sf
