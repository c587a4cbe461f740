#pragma once
// MeshCollider: a static triangle surface (ground, ramps, walls of odd shape). `_vertices` are in
// the object's local frame; `_indices` take three per triangle, wound so that
// cross(b - a, c - a) points to the side that rays and walkers meet (rays ignore back faces).
// Meant for static scenery: on a moving body it follows the object but does not push.

#include "platform/physics/Collider.h"

namespace sf {

class MeshCollider : public Collider {
    SF_COMPONENT(MeshCollider)
public:
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    void AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const override;
    /// A surface has no inside.
    bool ContainsPoint(const glm::vec3&) const override { return false; }
    void Reflect(Reflector& r) override;
    void Awake() override;

private:
    /// Complete triangles whose indices are in range.
    int ValidTriangleCount() const;
    std::vector<glm::vec3> _vertices;
    std::vector<int> _indices;
};

}  // namespace sf
