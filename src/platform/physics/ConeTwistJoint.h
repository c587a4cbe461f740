#pragma once
// ConeTwistJoint: a limb joint — like a ball joint, but the swing away from `_axis` (local to
// this object) is held inside a cone of `_swingSpan1` by `_swingSpan2` degrees and the twist
// about it within ±`_twistSpan` degrees.

#include "platform/physics/Joint.h"

namespace sf {

class ConeTwistJoint : public Joint {
    SF_COMPONENT(ConeTwistJoint)
public:
    void Reflect(Reflector& r) override;

protected:
    std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                              const btTransform& frameB) const override;
    glm::vec3 Axis() const override { return _axis; }

private:
    glm::vec3 _axis{1.f, 0.f, 0.f};
    float _swingSpan1 = 45.f;
    float _swingSpan2 = 45.f;
    float _twistSpan = 30.f;
};

}  // namespace sf
