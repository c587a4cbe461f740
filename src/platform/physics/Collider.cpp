/*
 * Ties a collider's lifetime and edits to the physics system. Enabling registers it and disabling
 * unregisters it; in between, shape edits mark its object dirty instead of rebuilding at once. The
 * pose helpers here define the frame that the subclasses build their shapes and inside tests in.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <btBulletCollisionCommon.h>

namespace sf {

// Out of line: the Bullet members are incomplete types in the header.
Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has unregistered; this covers teardown without notifications.
    if (_registered)
        if (auto* sys = PhysicsSystem::Instance()) sys->Unregister(this);
}

void Collider::Reflect(Reflector& r) {
    r.Field("_isTrigger", _isTrigger);
    r.Field("_center", _center);
    r.Field("_navWalkable", _navWalkable);
    r.Field("_navObstacle", _navObstacle);
}

void Collider::OnEnable() {
    if (auto* sys = PhysicsSystem::Instance()) sys->Register(this);
}

void Collider::OnDisable() {
    if (auto* sys = PhysicsSystem::Instance()) sys->Unregister(this);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& c) {
    _center = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_registered)
        if (auto* sys = PhysicsSystem::Instance()) sys->MarkDirty(gameObject());
}

// Searches from this object upwards and returns the nearest active body; a disabled one is passed
// over, so an ancestor further up can still be found.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const GameObject* g = gameObject(); g; g = g->Parent())
        if (auto* rb = g->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

bool Collider::IsMovingBody() const {
    // MovingBody is a separate base, so each component is cast to it. One already asked to be
    // destroyed no longer counts.
    for (const GameObject* g = gameObject(); g; g = g->Parent())
        for (auto& c : g->Components())
            if (ComponentCast<const MovingBody>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyRequested()) return true;
    return false;
}

glm::vec3 Collider::ShapePosition() const { return transform().TransformPoint(_center); }
glm::quat Collider::ShapeRotation() const { return transform().Rotation(); }

// Undoes position and rotation but not scale, so the result must be compared with world-sized
// dimensions, as BoxCollider does with WorldHalfExtents.
glm::vec3 Collider::ToShapeFrame(const glm::vec3& world) const {
    return glm::inverse(ShapeRotation()) * (world - ShapePosition());
}

}  // namespace sf
