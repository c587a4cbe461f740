#pragma once
// PointJoint: a ball joint — the anchor points of the two bodies stay together, any rotation is free.

#include "platform/physics/Joint.h"

namespace sf {

class PointJoint : public Joint {
    SF_COMPONENT(PointJoint)
protected:
    std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                              const btTransform& frameB) const override;
};

}  // namespace sf
