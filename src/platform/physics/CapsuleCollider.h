#pragma once
// CapsuleCollider: a capsule of `_radius` and total `_height` (metres) along the local axis
// `_direction` (0 X, 1 Y, 2 Z), scaled with the object.

#include "platform/physics/Collider.h"

namespace sf {

class CapsuleCollider : public Collider {
    SF_COMPONENT(CapsuleCollider)
public:
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    int Direction() const { return _direction; }
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);

    /// World radius and half the distance between the two cap centres.
    void WorldDimensions(float& radius, float& halfSegment) const;
    glm::quat ShapeRotation() const override;

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    void AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const override;
    bool ContainsPoint(const glm::vec3& world) const override;
    void Reflect(Reflector& r) override;

protected:
    void Dimensions(const glm::vec3& scale, float& radius, float& halfSegment) const;

    float _radius = 0.5f;
    float _height = 2.f;
    int _direction = 1;
};

}  // namespace sf
