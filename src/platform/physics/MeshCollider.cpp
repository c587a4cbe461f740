/*
 * Turns an indexed triangle list into a Bullet collision shape, or into world-space triangles
 * appended to a caller's buffers. Both paths, and the count behind the warning in Awake, skip
 * triangles with an index out of range by the same test, which must stay the same in all three.
 * The stored lists themselves are never trimmed.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

namespace sf {

SF_REGISTER_COMPONENT(MeshCollider);

namespace {
// Bullet's mesh shape refers to its triangle data; this keeps the two together.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is initialised before the member, so mesh.get() is read while the argument still
    // owns the mesh; the move then keeps the triangles alive as long as the shape.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), _mesh(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> _mesh;
};
}  // namespace

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("_vertices", _vertices);
    r.Field("_indices", _indices);
}

void MeshCollider::Awake() {
    // Seven indices make at most two triangles, and 6 differs from 7, so a leftover index is
    // reported just like one out of range.
    if (ValidTriangleCount() * 3 != int(_indices.size()))
        Log::Errorf("MeshCollider on {}: {} indices, some out of range or not a multiple of 3; those are left out",
                    gameObject()->Name(), _indices.size());
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
}

int MeshCollider::ValidTriangleCount() const {
    int n = 0;
    const int nv = int(_vertices.size());
    // Written as i + 2 < size because size - 2 would wrap round for an unsigned size below 2.
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        if (_indices[i] < 0 || _indices[i] >= nv || _indices[i + 1] < 0 || _indices[i + 1] >= nv || _indices[i + 2] < 0 ||
            _indices[i + 2] >= nv)
            continue;
        ++n;
    }
    return n;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    const int nv = int(_vertices.size());
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        int a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        if (a < 0 || a >= nv || b < 0 || b >= nv || c < 0 || c >= nv) continue;
        // Scale is baked into the vertices, so a change of scale needs a new shape.
        mesh->addTriangle(ToBt(_vertices[a] * scale), ToBt(_vertices[b] * scale), ToBt(_vertices[c] * scale));
    }
    // With no usable triangle the collider still gets a shape, one that nothing can hit.
    if (mesh->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

void MeshCollider::AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const {
    const int base = int(verts.size());
    const int nv = int(_vertices.size());
    const glm::vec3 pos = ShapePosition();
    const glm::quat rot = ShapeRotation();
    const glm::vec3 scale = transform().LossyScale();
    // Vertices no triangle uses are copied too, which keeps the numbering intact: with 8 already
    // in verts, index 2 becomes 10.
    for (auto& v : _vertices) verts.push_back(pos + rot * (v * scale));
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        int a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        if (a < 0 || a >= nv || b < 0 || b >= nv || c < 0 || c >= nv) continue;
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

}  // namespace sf
