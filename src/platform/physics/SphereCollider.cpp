/*
 * Bullet's shape, the triangles and the point test all take the radius as its absolute value times
 * the largest absolute axis of the scale, so they agree on the size. The triangles come from a
 * capsule whose straight part has no length.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/ShapeMesh.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace sf {

SF_REGISTER_COMPONENT(SphereCollider);

namespace {
// Signs are dropped for mirrored objects: (-3, 1, 2) gives 3.
float MaxAbs(const glm::vec3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("_radius", _radius);
}

void SphereCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

float SphereCollider::WorldRadius() const { return std::abs(_radius) * MaxAbs(transform().LossyScale()); }

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    // At least 1 mm, so a zero radius or scale still makes a shape with some size.
    return std::make_unique<btSphereShape>(std::max(1e-3f, std::abs(_radius) * MaxAbs(scale)));
}

void SphereCollider::AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const {
    shapemesh::AppendCapsule(verts, indices, ShapePosition(), ShapeRotation(), WorldRadius(), 0.f);
}

bool SphereCollider::ContainsPoint(const glm::vec3& world) const {
    return glm::length(world - ShapePosition()) <= WorldRadius();
}

}  // namespace sf
