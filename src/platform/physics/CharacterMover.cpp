#include "platform/physics/CharacterMover.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RaySlabs.h"
#include "platform/physics/ShapeMesh.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <LinearMath/btTransformUtil.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace sf {

SF_REGISTER_COMPONENT(CharacterMover);

namespace {
constexpr float kTiny = 1e-5f;

// What the mover touches: solid, on a layer it collides with, not part of its own body.
bool Touches(const btBroadphaseProxy* proxy, const btCollisionObject* self, int layer, int owner) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    if (owner != 0 && o->getUserIndex2() == owner) return false;
    return Layers::Collide(layer, o->getUserIndex());
}

// Nearest blocking hit of a capsule sweep: something the mover touches, facing the motion (a
// surface being left does not block).
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, int layer, int owner)
        : ClosestConvexResultCallback(from, to), self(self), layer(layer), owner(owner), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Touches(proxy, self, layer, owner); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir) > -kTiny) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* self;
    int layer, owner;
    btVector3 dir;
};
// The nearest surface a ray meets among what the mover would touch.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, int layer, int owner)
        : ClosestRayResultCallback(from, to), self(self), layer(layer), owner(owner) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Touches(proxy, self, layer, owner); }
    const btCollisionObject* self;
    int layer, owner;
};

// Whether an object lies wholly outside the box a sweep passes through, by more than the cast
// could ever take for a touch. The broadphase keeps its boxes fattened, so the ground under the
// feet is met by every sweep up and most sweeps along; Bullet would then work out the distance
// by GJK only to find the capsule never comes within the 1 mm it counts as a hit (its distances
// are never short of the true one). The object's own box holds all of its shape, margins
// included, and a gap of 1 cm on one axis keeps every sweep so skipped well clear of that.
bool ClearOf(const btCollisionObject& object, const btVector3& sweptMin, const btVector3& sweptMax) {
    constexpr btScalar kGap = 0.01f;
    btVector3 objectMin, objectMax;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), objectMin, objectMax);
    for (int i = 0; i < 3; ++i)
        if (sweptMin[i] > objectMax[i] + kGap || sweptMax[i] < objectMin[i] - kGap) return true;
    return false;
}

// Sweeps the shape from `from` to `to` as btCollisionWorld::convexSweepTest does: the same box
// about the shape, the same walk of both of the broadphase's trees, the same leaves handed to the
// callback in the same order and cast at in the same way, but for those ClearOf shows cannot be
// touched; only each branch's box is tested on three axes at once (the broadphase is the world's,
// a btDbvtBroadphase).
void SweepThrough(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                  btCollisionWorld::ConvexResultCallback& cb) {
    btVector3 shapeMin, shapeMax;
    {
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(from, to, 1.f, linear, angular);
        btTransform turn;
        turn.setIdentity();
        turn.setRotation(from.getRotation());
        shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.f, shapeMin, shapeMax);
    }
    const btVector3 travel = to.getOrigin() - from.getOrigin();
    const btVector3 dir = travel.fuzzyZero() ? btVector3(0, 0, 0) : travel.normalized();
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    const btScalar reach = dir.dot(travel);
    const RaySlabs slabs(from.getOrigin(), inverse, shapeMin, shapeMax);
    btVector3 sweptMin = from.getOrigin(), sweptMax = from.getOrigin();
    sweptMin.setMin(to.getOrigin());
    sweptMax.setMax(to.getOrigin());
    sweptMin += shapeMin;
    sweptMax += shapeMax;
    WalkBroadphase(
        *static_cast<const btDbvtBroadphase*>(world.getBroadphase()),
        [&](const btDbvtAabbMm& box) { return slabs.SweptEnters(box, reach); },
        [&](btCollisionObject& object) {
            if (cb.m_closestHitFraction == btScalar(0)) return;
            if (cb.needsCollision(object.getBroadphaseHandle()) && !ClearOf(object, sweptMin, sweptMax))
                btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(), object.getWorldTransform(),
                                                    cb, 0.f);
        });
}
}  // namespace

struct CharacterMover::Sweep {
    btCollisionWorld& world;
    btCapsuleShape shape;
    const btCollisionObject* self;
    int layer, owner;

    /// Sweeps from p along d; on a hit returns the distance travelled before it, the normal and
    /// the point touched.
    bool Cast(const glm::vec3& p, const glm::vec3& d, float& dist, glm::vec3& normal, glm::vec3* point = nullptr) {
        const float len = glm::length(d);
        if (len < kTiny) return false;
        btTransform from(btQuaternion::getIdentity(), ToBt(p)), to(btQuaternion::getIdentity(), ToBt(p + d));
        SweepCallback cb(from.getOrigin(), to.getOrigin(), self, layer, owner);
        SweepThrough(world, shape, from, to, cb);
        if (!cb.hasHit()) return false;
        dist = cb.m_closestHitFraction * len;
        normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
        if (point) *point = ToGlm(cb.m_hitPointWorld);
        return true;
    }
    /// A ray down from p over at most len: the point and normal of what it meets first, among
    /// what the mover touches.
    bool RayDown(const glm::vec3& p, float len, glm::vec3& point, glm::vec3& normal) {
        RayCallback cb(ToBt(p), ToBt(p - glm::vec3(0, len, 0)), self, layer, owner);
        world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        if (!cb.hasHit()) return false;
        point = ToGlm(cb.m_hitPointWorld);
        normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
        return true;
    }
};

void CharacterMover::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("_radius", _radius);
    r.Field("_height", _height);
    r.Field("_stepOffset", _stepOffset);
    r.Field("_slopeLimit", _slopeLimit);
    r.Field("_skinWidth", _skinWidth);
}

void CharacterMover::OnEnable() {
    Collider::OnEnable();
    MovingChanged(gameObject());
}

void CharacterMover::OnDisable() {
    Collider::OnDisable();
    MovingChanged(gameObject());
}

void CharacterMover::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}
void CharacterMover::SetHeight(float h) {
    _height = h;
    ShapeChanged();
}

void CharacterMover::Dimensions(float& radius, float& halfSegment) const {
    const glm::vec3 s = glm::abs(transform().LossyScale());
    radius = std::max(1e-3f, _radius * std::max(s.x, s.z));
    halfSegment = std::max(0.f, 0.5f * _height * s.y - radius);
}

std::unique_ptr<btCollisionShape> CharacterMover::CreateShape(const glm::vec3&) const {
    float r, half;
    Dimensions(r, half);
    return std::make_unique<btCapsuleShape>(r, 2 * half);
}

void CharacterMover::AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& indices) const {
    float r, half;
    Dimensions(r, half);
    shapemesh::AppendCapsule(verts, indices, ShapePosition(), ShapeRotation(), r, half);
}

bool CharacterMover::ContainsPoint(const glm::vec3& world) const {
    float r, half;
    Dimensions(r, half);
    return shapemesh::CapsuleContains(world - ShapePosition(), r, half);
}

int CharacterMover::Move(const glm::vec3& displacement) {
    auto* sys = PhysicsSystem::Instance();
    _flags = CollisionNone;
    _grounded = false;
    _velocity = glm::vec3(0.f);
    if (!sys || !IsActiveAndEnabled()) return _flags;
    sys->Sync();
    const btCollisionObject* self = BulletObject();
    float r, half;
    Dimensions(r, half);
    Sweep sweep{sys->World(), btCapsuleShape(r, 2 * half), self, gameObject()->Layer(), self ? self->getUserIndex2() : 0};

    const glm::vec3 start = transform().Position();
    const glm::vec3 offset = ShapePosition() - start;
    const float skin = std::max(1e-3f, _skinWidth);
    const float cosSlope = std::cos(glm::radians(std::clamp(_slopeLimit, 0.f, 90.f)));
    auto walkable = [&](const glm::vec3& n) { return n.y >= cosSlope - 1e-4f; };
    glm::vec3 p;

    // Slides along what it meets. While walking every contact counts as a wall (the capsule's
    // round bottom would otherwise ride up any edge); steps and slopes are climbed by the step
    // pass instead.
    auto slide = [&](glm::vec3 disp, bool walking) {
        for (int i = 0; i < 4; ++i) {
            const float len = glm::length(disp);
            if (len < kTiny) return;
            const glm::vec3 dir = disp / len;
            float dist;
            glm::vec3 n;
            if (!sweep.Cast(p, dir * (len + skin), dist, n)) {
                p += disp;
                return;
            }
            const float move = std::min(len, std::max(0.f, dist - skin));
            p += dir * move;
            const glm::vec3 rest = dir * (len - move);
            _flags |= CollisionSides;
            if (walking) {
                n.y = 0;
                if (glm::length(n) < kTiny) return;
                n = glm::normalize(n);
            }
            disp = rest - n * glm::dot(rest, n);
        }
    };

    // One attempt: up by the step height (so low steps and slopes are walked up), along, then
    // down by the step height plus any fall asked for, probing a little further so that
    // standing still on the ground reads as grounded. Returns false when it ended on ground too
    // steep to stand on after stepping up: the caller then tries again without the step.
    auto attempt = [&](bool step) {
        p = start + offset;
        _flags = CollisionNone;
        _grounded = false;
        const glm::vec3 horizontal(displacement.x, 0, displacement.z);
        const float dy = displacement.y;
        float dist;
        glm::vec3 n;
        float raised = 0;
        if (step && glm::length(horizontal) > kTiny && _stepOffset > 0) {
            raised = _stepOffset;
            if (sweep.Cast(p, glm::vec3(0, raised + skin, 0), dist, n)) raised = std::max(0.f, dist - skin);
            p.y += raised;
        }
        slide(horizontal, true);
        if (dy > 0) {
            if (sweep.Cast(p, glm::vec3(0, dy + skin, 0), dist, n)) {
                p.y += std::max(0.f, dist - skin);
                _flags |= CollisionAbove;
            } else {
                p.y += dy;
            }
        }
        const float down = raised + std::max(0.f, -dy);
        glm::vec3 touched;
        if (!sweep.Cast(p, glm::vec3(0, -(down + 2 * skin), 0), dist, n, &touched)) {
            p.y -= down;
            return true;
        }
        const float move = std::min(down, std::max(0.f, dist - skin));
        p.y -= move;
        const bool reached = dist - skin <= down + skin;
        // Stepping up, the round bottom lands on the rim of the step before the middle is over
        // it, and the rim's normal leans over too far to count as ground. It is a step all the
        // same when the rim is above the feet, within the step height, and just past it, level
        // with it, lies ground to stand on; a steep slope rises past its rim instead.
        const float foot = start.y + offset.y - (half + r);
        const glm::vec3 across(-n.x, 0, -n.z);
        bool stepRim = raised > 0 && reached && !walkable(n) && touched.y > foot + skin &&
                       touched.y <= foot + _stepOffset + skin && glm::length(across) > kTiny;
        if (stepRim) {
            glm::vec3 top, topNormal;
            const glm::vec3 probe = touched + glm::normalize(across) * 0.03f + glm::vec3(0, 0.2f, 0);
            stepRim = sweep.RayDown(probe, 0.25f, top, topNormal) && walkable(topNormal) && std::abs(top.y - touched.y) < 0.05f;
        }
        if (walkable(n) || stepRim) {
            if (reached) {
                _flags |= CollisionBelow;
                _grounded = true;
            }
            return true;
        }
        if (raised > 0 && p.y > start.y + offset.y + 1e-4f) return false;
        // Too steep to stand on: the rest of the fall slides down along it.
        const glm::vec3 fall(0, -(down - move), 0);
        slide(fall - n * glm::dot(fall, n), false);
        return true;
    };
    if (!attempt(true)) attempt(false);

    const glm::vec3 end = p - offset;
    transform().SetPosition(end);
    const float dt = Time::DeltaTime();
    _velocity = dt > 0 ? (end - start) / dt : glm::vec3(0.f);
    return _flags;
}

}  // namespace sf
