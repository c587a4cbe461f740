#pragma once
// Collider: the shape an object has for physics — solid (blocks movers and rigid bodies, stops
// rays) or a trigger volume (notifies moving bodies that overlap it, is never hit by rays). It
// lives on its object's layer and follows its object's transform, scale and activation. The
// subclasses give the shape; `_center` offsets it in the object's local frame.
//
// Static solid colliders marked `_navWalkable` are the ground the navmesh is built on; every
// other static solid collider is an obstacle for it, and so is a static trigger volume marked
// `_navObstacle` (a pool of lava that characters may step into but that routes go round).

#include "platform/physics/PhysicsLink.h"
#include "platform/scene/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;

namespace sf {

class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    /// Offset of the shape in the object's local frame (metres, scaled with the object).
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& c);
    bool NavWalkable() const { return _navWalkable; }
    void SetNavWalkable(bool walkable) { _navWalkable = walkable; }
    bool NavObstacle() const { return _navObstacle; }
    void SetNavObstacle(bool obstacle) { _navObstacle = obstacle; }

    /// The rigid body this collider moves with (on its object or an ancestor), or null.
    Rigidbody* AttachedRigidbody() const;
    /// On a rigid body, character mover or navigation agent (here or on an ancestor).
    bool IsMovingBody() const;

    /// The shape for Bullet, with the object's world scale applied; the shape's frame is
    /// ShapePosition/ShapeRotation.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    /// The shape's surface as world-space triangles, wound so that cross(b - a, c - a) points out.
    virtual void AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const = 0;
    /// Whether a world point lies inside the shape (rays that start inside do not hit it).
    virtual bool ContainsPoint(const glm::vec3& world) const = 0;
    /// World pose of the shape's frame.
    virtual glm::vec3 ShapePosition() const;
    virtual glm::quat ShapeRotation() const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// A field that changes the shape was set at run time: the physics world rebuilds it.
    void ShapeChanged();
    /// This collider's own Bullet object, when it has one (null inside a rigid body's compound).
    const btCollisionObject* BulletObject() const { return _object.get(); }
    /// The point relative to the shape's frame (world units).
    glm::vec3 ToShapeFrame(const glm::vec3& world) const;

    bool _isTrigger = false;
    glm::vec3 _center{0.f};
    bool _navWalkable = false;
    bool _navObstacle = false;

private:
    friend class PhysicsSystem;
    // Bullet state, kept by PhysicsSystem.
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // own object when not part of a rigid body
    std::unique_ptr<PhysicsLink> _link;
    glm::mat4 _syncedPose{0.f};
    Rigidbody* _inBody = nullptr;  // the rigid body whose compound holds this shape
    bool _registered = false;
    int _index = -1;           // place among the registered colliders
    bool _syncQueued = false;  // waiting for the next sync of moved objects
};

}  // namespace sf
