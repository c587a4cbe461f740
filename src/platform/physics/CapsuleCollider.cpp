/*
 * Turns a radius, a total height and an axis into a capsule that follows the object's scale.
 * Dimensions does the scaling for both the Bullet shape and the world-space queries, so they agree
 * on the size. The capsule is always described along Y, and ShapeRotation supplies the turn onto
 * the chosen axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/ShapeMesh.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace sf {

SF_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("_radius", _radius);
    r.Field("_height", _height);
    r.Field("_direction", _direction);
}

void CapsuleCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    _height = h;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    _direction = std::clamp(axis, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::Dimensions(const glm::vec3& scale, float& radius, float& halfSegment) const {
    // Clamped again here because Reflect exposes the field directly, without SetDirection's clamp.
    const int axis = std::clamp(_direction, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, s[i]);
    radius = std::max(1e-3f, std::abs(_radius) * across);
    // The height includes both caps, so one radius comes off each half. With radius 0.5, height 2,
    // axis Y and scale (2, 3, 1), the radius becomes 1 and the half segment 3 - 1 = 2. A height
    // shorter than the two caps leaves a sphere.
    halfSegment = std::max(0.f, 0.5f * std::abs(_height) * s[axis] - radius);
}

void CapsuleCollider::WorldDimensions(float& radius, float& halfSegment) const {
    Dimensions(transform().LossyScale(), radius, halfSegment);
}

glm::quat CapsuleCollider::ShapeRotation() const {
    // The shape is built along Y; turn it onto the chosen axis.
    static const glm::quat toAxis[3] = {glm::angleAxis(-1.5707963f, glm::vec3(0, 0, 1)), glm::quat(1, 0, 0, 0),
                                        glm::angleAxis(1.5707963f, glm::vec3(1, 0, 0))};
    // The axis turn is applied first, then the object's rotation: -90 degrees about Z takes Y to
    // X, +90 about X takes Y to Z.
    return transform().Rotation() * toAxis[std::clamp(_direction, 0, 2)];
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    float r, half;
    Dimensions(scale, r, half);
    return std::make_unique<btCapsuleShape>(r, 2 * half);
}

void CapsuleCollider::AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const {
    float r, half;
    WorldDimensions(r, half);
    shapemesh::AppendCapsule(verts, indices, ShapePosition(), ShapeRotation(), r, half);
}

bool CapsuleCollider::ContainsPoint(const glm::vec3& world) const {
    float r, half;
    WorldDimensions(r, half);
    return shapemesh::CapsuleContains(ToShapeFrame(world), r, half);
}

}  // namespace sf
