#pragma once
// SphereCollider: a sphere of `_radius` (metres, scaled by the largest axis of the object's scale).

#include "platform/physics/Collider.h"

namespace sf {

class SphereCollider : public Collider {
    SF_COMPONENT(SphereCollider)
public:
    float Radius() const { return _radius; }
    void SetRadius(float r);
    float WorldRadius() const;

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    void AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const override;
    bool ContainsPoint(const glm::vec3& world) const override;
    void Reflect(Reflector& r) override;

private:
    float _radius = 0.5f;
};

}  // namespace sf
