/*
 * Gives a box collider its Bullet shape, its triangles and its inside test. The size and the
 * object's scale are multiplied and made positive before use, so mirrored objects still get a
 * valid box. Setting the size goes through ShapeChanged so that a registered collider is marked
 * for rebuilding.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/ShapeMesh.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace sf {

SF_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("_size", _size);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

glm::vec3 BoxCollider::WorldHalfExtents() const { return 0.5f * glm::abs(_size * transform().LossyScale()); }

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    // The floor keeps a flat box from reaching zero thickness: a scaled size of 0 gives a half
    // extent of 0.001, and hence a margin of 0.0005.
    glm::vec3 half = glm::max(0.5f * glm::abs(_size * scale), glm::vec3(1e-3f));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    shape->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return shape;
}

void BoxCollider::AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const {
    shapemesh::AppendBox(verts, indices, ShapePosition(), ShapeRotation(), WorldHalfExtents());
}

bool BoxCollider::ContainsPoint(const glm::vec3& world) const {
    glm::vec3 p = glm::abs(ToShapeFrame(world));
    glm::vec3 h = WorldHalfExtents();
    return p.x <= h.x && p.y <= h.y && p.z <= h.z;
}

}  // namespace sf
