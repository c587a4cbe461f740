#pragma once
// BoxCollider: a box of `_size` (metres, before the object's scale) around the collider centre.

#include "platform/physics/Collider.h"

namespace sf {

class BoxCollider : public Collider {
    SF_COMPONENT(BoxCollider)
public:
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);
    /// Half extents in world units (size times the object's world scale, halved).
    glm::vec3 WorldHalfExtents() const;

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    void AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const override;
    bool ContainsPoint(const glm::vec3& world) const override;
    void Reflect(Reflector& r) override;

private:
    glm::vec3 _size{1.f};
};

}  // namespace sf
