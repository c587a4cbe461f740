#include "platform/physics/PhysicsSystem.h"

#include "platform/content/ContentLoader.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MovingBody.h"
#include "platform/physics/RaySlabs.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TreeBroadphase.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/render/DebugDraw.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/GameObject.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>


namespace sf {

SF_REGISTER_SYSTEM(PhysicsSystem);

namespace {
PhysicsSystem* g_physics = nullptr;

bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Which pairs Bullet looks at: the layer matrix, never two parts of one moving body, triggers
// with moving bodies only, and solid contacts only where a dynamic body is involved.
class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const bool movingA = !a->isStaticObject(), movingB = !b->isStaticObject();
        const bool triggerA = IsTriggerObject(a), triggerB = IsTriggerObject(b);
        if (triggerA || triggerB) {
            // A trigger notices moving bodies only: a moving trigger passing scenery says nothing.
            if (!((triggerA && movingB) || (triggerB && movingA))) return false;
        } else if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
            return false;
        }
        if (a->getUserIndex2() != 0 && a->getUserIndex2() == b->getUserIndex2()) return false;
        return Layers::Collide(a->getUserIndex(), b->getUserIndex());
    }
};

// The moving body an object belongs to (its nearest ancestor, itself included, with a
// Rigidbody, CharacterMover or NavAgent), as a key for "same body"; 0 for scenery.
int OwnerKey(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->Parent())
        for (auto& c : g->Components())
            if (ComponentCast<const MovingBody>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyRequested())
                return int(g->InstanceId() & 0x7fffffff);
    return 0;
}

int Depth(const GameObject* go) {
    int d = 0;
    for (const GameObject* g = go->Parent(); g; g = g->Parent()) ++d;
    return d;
}

bool MarkedForDestruction(const Component* c) {
    if (c->IsDestroyRequested()) return true;
    for (const GameObject* g = c->gameObject(); g; g = g->Parent())
        if (g->IsDestroyRequested()) return true;
    return false;
}

bool ScaleChanged(const glm::mat4& a, const glm::mat4& b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(glm::length(glm::vec3(a[i])) - glm::length(glm::vec3(b[i]))) > 1e-5f) return true;
    return false;
}

glm::mat4 PoseOf(const GameObject* go) { return go->transform().LocalToWorld(); }

btTransform BodyPose(const GameObject* go) { return ToBt(go->transform().Rotation(), go->transform().Position()); }

btTransform ShapePose(const Collider* c) { return ToBt(c->ShapeRotation(), c->ShapePosition()); }

template <class T> void EraseValue(std::vector<T*>& v, T* x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }
}  // namespace

// The collider and body lists keep each member's place in them, so that what moved syncs in
// the order of the lists.
template <class T> void PhysicsSystem::Reindex(std::vector<T*>& v, size_t from) {
    for (size_t i = from; i < v.size(); ++i) v[i]->_index = int(i);
}

template <class T> void PhysicsSystem::Unlist(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it == v.end()) return;
    const size_t at = size_t(it - v.begin());
    v.erase(it);
    Reindex(v, at);
    x->_index = -1;
}

void MovingBody::MovingChanged(GameObject* go) {
    if (auto* sys = PhysicsSystem::Instance()) sys->MarkSubtreeDirty(go);
}

// ---- RaycastHit -------------------------------------------------------------------

GameObject* RaycastHit::gameObject() const { return _collider ? _collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return _collider ? &_collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return _collider ? _collider->AttachedRigidbody() : nullptr; }

// ---- lifetime -----------------------------------------------------------------------

struct PhysicsSystem::Pair {
    Ref<Collider> a, b;
    uint64_t seen = 0;  // the last step the two overlapped
    bool entered = false;
};

namespace {
// Registered at start-up so that --exec can set it before the first corpse falls.
const bool& g_keepSimulated = DebugDraw::Switch(
    "phys_keepRagdollsSimulated", "1: bodies at rest are never frozen (corpses lie simulated, as Bullet alone would keep them)");
}  // namespace

// Bullet bounds every awake object at every step, and the colliders' own objects (scenery,
// triggers, hit zones, movers' capsules) never sleep. Bullet never moves them: they move only
// where the scene places them, and are bounded there (Place), so the step works out the same
// box again and hands it to the broadphase, which finds it unchanged and only notes that the
// object was touched this step. That note decides which objects the broadphase keeps among the
// moving ones, and so the order in which it finds pairs: the step keeps it, exactly as Bullet
// makes it, and skips the work around it — about a twentieth of a bot match.
class BoundedWorld : public btDiscreteDynamicsWorld {
public:
    BoundedWorld(btDispatcher* dispatcher, TreeBroadphase* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), _dbvt(broadphase) {}

    void updateAabbs() override {
        if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!o->isActive()) continue;
            auto* link = static_cast<PhysicsLink*>(o->getUserPointer());
            auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
            // Only an object still among the moving has nothing more to it than the note.
            if (link && link->collider && link->bounded && proxy && proxy->stage != btDbvtBroadphase::STAGECOUNT) {
                _dbvt->Touch(proxy);
                continue;
            }
            updateSingleAabb(o);
            if (link && link->collider) link->bounded = true;
        }
    }

private:
    TreeBroadphase* _dbvt;
};

bool PhysicsSystem::FreezingAllowed() { return !g_keepSimulated; }

PhysicsSystem::PhysicsSystem()
    : _showColliders(DebugDraw::Switch("phys_showColliders", "draw every collider (solid white, triggers green)")) {
    g_physics = this;
    Layers::Load();
    ContentLoader::SetLayerResolver([](const std::string& name) { return Layers::NameToLayer(name); });
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    auto dbvt = std::make_unique<TreeBroadphase>();
    TreeBroadphase* broadphase = dbvt.get();
    _broadphase = std::move(dbvt);
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<BoundedWorld>(_dispatcher.get(), broadphase, _solver.get(), _config.get());
    _filter = std::make_unique<LayerFilter>();
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(btVector3(0, -9.81f, 0));
}

PhysicsSystem::~PhysicsSystem() {
    // Components normally leave before the system goes; whatever is left is taken out of Bullet
    // here so that neither outlives the other.
    for (Joint* j : std::vector<Joint*>(_joints)) Unregister(j);
    for (Rigidbody* rb : std::vector<Rigidbody*>(_bodies)) Unregister(rb);
    for (Collider* c : std::vector<Collider*>(_colliders)) Unregister(c);
    _world.reset();
    if (g_physics == this) g_physics = nullptr;
}

PhysicsSystem* PhysicsSystem::Instance() { return g_physics; }

// ---- registration -------------------------------------------------------------------

void PhysicsSystem::Register(Collider* c) {
    if (c->_registered) return;
    c->_registered = true;
    c->_index = int(_colliders.size());
    _colliders.push_back(c);
    MarkDirty(c->gameObject());
}

void PhysicsSystem::Unregister(Collider* c) {
    if (!c->_registered) return;
    c->_registered = false;
    Unlist(_colliders, c);
    DropPairsOf(c);
    DestroyColliderObject(c);
    if (c->_inBody) {
        // The body's compound holds this shape: take the body out now, rebuild it later.
        Rigidbody* rb = c->_inBody;
        DestroyBody(rb);
        MarkDirty(rb->gameObject());
    }
    if (c->gameObject()) MarkDirty(c->gameObject());
}

void PhysicsSystem::Register(Rigidbody* rb) {
    if (rb->_registered) return;
    rb->_registered = true;
    rb->_index = int(_bodies.size());
    _bodies.push_back(rb);
    _bodiesSorted = false;
    MarkSubtreeDirty(rb->gameObject());
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
    if (!rb->_registered) return;
    rb->_registered = false;
    Unlist(_bodies, rb);
    DestroyBody(rb);
    if (rb->gameObject()) MarkSubtreeDirty(rb->gameObject());
}

void PhysicsSystem::Register(Joint* j) {
    if (j->_registered) return;
    j->_registered = true;
    _joints.push_back(j);
    _jointsPending = true;
    MarkDirty(j->gameObject());  // so the next sync looks for its bodies
}

void PhysicsSystem::Unregister(Joint* j) {
    if (!j->_registered) return;
    j->_registered = false;
    EraseValue(_joints, j);
    if (j->_constraint) _world->removeConstraint(j->_constraint.get());
    j->_constraint.reset();
    j->_builtA = j->_builtB = nullptr;
}

void PhysicsSystem::MarkDirty(GameObject* go) {
    if (go) _dirty.emplace_back(go);
}

void PhysicsSystem::MarkSubtreeDirty(GameObject* go) {
    if (!go) return;
    MarkDirty(go);
    for (auto& ch : go->Children()) MarkSubtreeDirty(ch.get());
}

// ---- building Bullet objects -----------------------------------------------------------

Rigidbody* PhysicsSystem::BodyAbove(GameObject* go) {
    for (GameObject* g = go; g; g = g->Parent())
        if (auto* rb = g->GetComponent<Rigidbody>(); rb && rb->_registered) return rb;
    return nullptr;
}

void PhysicsSystem::CollectBodyColliders(GameObject* go, std::vector<Collider*>& out) {
    // Trigger colliders of a body keep objects of their own, so the body keeps its contacts.
    for (Collider* c : go->GetComponents<Collider>())
        if (c->_registered && !c->IsTrigger()) out.push_back(c);
    for (auto& child : go->Children()) {
        auto* rb = child->GetComponent<Rigidbody>();
        if (!(rb && rb->_registered)) CollectBodyColliders(child.get(), out);
    }
}

void PhysicsSystem::RebuildObject(GameObject* go) {
    // Solid colliders join the shape of the nearest rigid body at or above their object.
    if (Rigidbody* rb = BodyAbove(go); rb && std::find(_rebuilt.begin(), _rebuilt.end(), rb) == _rebuilt.end()) {
        _rebuilt.push_back(rb);
        const std::vector<Collider*> before = rb->_colliders;
        DestroyBody(rb);
        BuildBody(rb, OwnerKey(rb->gameObject()));
        for (Collider* c : before)
            if (c->_registered && !c->_inBody && !c->_object) BuildCollider(c, true, OwnerKey(c->gameObject()));
    }
    const int owner = OwnerKey(go);
    for (Collider* c : go->GetComponents<Collider>()) {
        if (!c->_registered || c->_inBody) continue;
        DestroyColliderObject(c);
        BuildCollider(c, owner != 0, owner);
    }
}

void PhysicsSystem::BuildCollider(Collider* c, bool moving, int owner) {
    const glm::vec3 scale = c->transform().LossyScale();
    c->_shape = c->CreateShape(scale);
    c->_object = std::make_unique<btCollisionObject>();
    c->_link = std::make_unique<PhysicsLink>(PhysicsLink{c, nullptr});
    auto* o = c->_object.get();
    o->setCollisionShape(c->_shape.get());
    o->setUserPointer(c->_link.get());
    o->setUserIndex(c->gameObject()->Layer());
    o->setUserIndex2(owner);
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Triggers and kinematic followers stay awake, so sleeping bodies inside a trigger still count.
    if (moving || c->IsTrigger()) o->setActivationState(DISABLE_DEACTIVATION);
    o->setWorldTransform(ShapePose(c));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    c->_syncedPose = PoseOf(c->gameObject());
    c->transform().Watch(true);
    _world->addCollisionObject(o, -1, -1);
}

void PhysicsSystem::DestroyColliderObject(Collider* c) {
    if (c->_object) {
        _world->removeCollisionObject(c->_object.get());
        c->_object.reset();
        c->transform().Watch(false);
    }
    c->_shape.reset();
    c->_link.reset();
}

void PhysicsSystem::BuildBody(Rigidbody* rb, int owner) {
    GameObject* go = rb->gameObject();
    const btTransform pose = BodyPose(go);
    const btTransform inv = pose.inverse();
    rb->_compound = std::make_unique<btCompoundShape>();
    rb->_colliders.clear();
    rb->_childShapes.clear();
    bool anySolid = false;
    std::vector<Collider*> parts;
    CollectBodyColliders(go, parts);
    for (Collider* c : parts) {
        DestroyColliderObject(c);
        rb->_childShapes.push_back(c->CreateShape(c->transform().LossyScale()));
        rb->_compound->addChildShape(inv * ShapePose(c), rb->_childShapes.back().get());
        rb->_colliders.push_back(c);
        c->_inBody = rb;
        anySolid = true;
    }
    // Massless is what Bullet takes for static: a frozen body is scenery until thawed.
    const float mass = rb->_isKinematic || rb->_frozen ? 0.f : std::max(rb->_mass, 1e-4f);
    if (rb->_frozen) {
        rb->_velocitySet = rb->_angularSet = false;
        rb->_pendingForce = rb->_pendingTorque = glm::vec3(0.f);
    }
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (anySolid) rb->_compound->calculateLocalInertia(mass, inertia);
        if (inertia.length2() <= 0) inertia = btVector3(mass, mass, mass) * 0.1f;
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb->_compound.get(), inertia);
    info.m_startWorldTransform = pose;
    info.m_linearDamping = std::clamp(rb->_drag * 0.02f, 0.f, 1.f);
    info.m_angularDamping = std::clamp(rb->_angularDrag * 0.02f, 0.f, 1.f);
    rb->_body = std::make_unique<btRigidBody>(info);
    rb->_link = std::make_unique<PhysicsLink>(PhysicsLink{nullptr, rb});
    auto* b = rb->_body.get();
    b->setUserPointer(rb->_link.get());
    b->setUserIndex(go->Layer());
    b->setUserIndex2(owner);
    if (rb->_isKinematic) {
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setActivationState(DISABLE_DEACTIVATION);
    }
    if (!anySolid) b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    _world->addRigidBody(b, -1, -1);
    if (!rb->_useGravity) b->setGravity(btVector3(0, 0, 0));
    if (rb->_velocitySet) b->setLinearVelocity(ToBt(rb->_setVelocity));
    if (rb->_angularSet) b->setAngularVelocity(ToBt(rb->_setAngular));
    rb->_velocitySet = rb->_angularSet = false;
    rb->_syncedPose = PoseOf(go);
    go->transform().Watch(true);
    _jointsPending = true;  // its joints can be built now
}

void PhysicsSystem::DestroyBody(Rigidbody* rb) {
    if (!rb->_body) return;
    // Keep the motion across a rebuild (a collider added or removed at run time).
    rb->_setVelocity = ToGlm(rb->_body->getLinearVelocity());
    rb->_setAngular = ToGlm(rb->_body->getAngularVelocity());
    rb->_velocitySet = rb->_angularSet = true;
    DropJointsOf(rb);
    _world->removeRigidBody(rb->_body.get());
    for (Collider* c : rb->_colliders)
        if (c->_inBody == rb) c->_inBody = nullptr;
    rb->_colliders.clear();
    rb->_body.reset();
    rb->_compound.reset();
    rb->_childShapes.clear();
    rb->_link.reset();
    rb->transform().Watch(false);
}

void PhysicsSystem::DropJointsOf(Rigidbody* rb) {
    for (Joint* j : _joints)
        if (j->_constraint && (j->_builtA == rb->_body.get() || j->_builtB == rb->_body.get())) {
            _world->removeConstraint(j->_constraint.get());
            j->_constraint.reset();
            j->_builtA = j->_builtB = nullptr;
        }
}

void PhysicsSystem::BuildJoints() {
    // Joints wait for their bodies; building a body sets this again.
    _jointsPending = false;
    for (Joint* j : _joints) {
        if (j->_constraint) continue;
        Rigidbody* a = j->GetComponent<Rigidbody>();
        if (!a || !a->_body || a->_frozen) continue;
        Rigidbody* b = j->_connectedBody.Get();
        if (b && (!b->_registered || !b->_body || b->_frozen)) continue;
        const btTransform poseA = a->_body->getWorldTransform();
        const glm::vec3 anchorWorld = j->transform().TransformPoint(j->_anchor);
        const glm::vec3 axisWorld = j->transform().TransformDirection(glm::normalize(j->Axis()));
        const glm::quat frameRot = glm::rotation(glm::vec3(1, 0, 0), axisWorld);
        const btTransform frameWorld = ToBt(frameRot, anchorWorld);
        const btTransform frameA = poseA.inverse() * frameWorld;
        const btTransform frameB = b ? b->_body->getWorldTransform().inverse() * frameWorld : frameWorld;
        j->_constraint = j->Create(*a->_body, b ? b->_body.get() : nullptr, frameA, frameB);
        j->_builtA = a->_body.get();
        j->_builtB = b ? b->_body.get() : nullptr;
        _world->addConstraint(j->_constraint.get(), !j->_enableCollision);
    }
}

// ---- keeping Bullet in step with the scene -----------------------------------------------

void PhysicsSystem::Sync() {
    // Every ray and move asks first; mostly nothing has changed since the last one.
    if (_dirty.empty() && !_jointsPending && !Transform::AnyMoved()) return;
    if (!_dirty.empty()) {
        std::set<uint64_t> done;
        auto dirty = std::move(_dirty);
        _dirty.clear();
        _rebuilt.clear();
        for (auto& ref : dirty) {
            GameObject* go = ref.Get();
            if (!go || !done.insert(go->InstanceId()).second) continue;
            RebuildObject(go);
        }
    }
    SyncMoved();
    if (_jointsPending) BuildJoints();
}

void PhysicsSystem::SyncMoved() {
    Transform::TakeMoved(_movedTransforms);
    if (_movedTransforms.empty()) return;
    for (Transform* t : _movedTransforms)
        for (auto& comp : t->gameObject()->Components()) {
            if (auto* c = ComponentCast<Collider>(comp.get())) {
                if (c->_object && !c->_syncQueued) {
                    c->_syncQueued = true;
                    _movedColliders.push_back(c);
                }
            } else if (auto* rb = ComponentCast<Rigidbody>(comp.get())) {
                if (rb->_body && !rb->_syncQueued) {
                    rb->_syncQueued = true;
                    _movedBodies.push_back(rb);
                }
            }
        }
    // In the order of the lists: Bullet files new overlaps as shapes are placed, so the order
    // of placing is the order of contacts, and a run repeats only if that stays the same.
    auto byIndex = [](auto* a, auto* b) { return a->_index < b->_index; };
    std::sort(_movedColliders.begin(), _movedColliders.end(), byIndex);
    std::sort(_movedBodies.begin(), _movedBodies.end(), byIndex);
    for (Collider* c : _movedColliders) {
        c->_syncQueued = false;
        if (c->_object) SyncCollider(c);
    }
    for (Rigidbody* rb : _movedBodies) {
        rb->_syncQueued = false;
        if (rb->_body) SyncBody(rb);
    }
    _movedColliders.clear();
    _movedBodies.clear();
}

void PhysicsSystem::SyncLayer(btCollisionObject* o, int layer) {
    // A changed layer drops the object's pairs, so the filter decides them afresh.
    if (o->getUserIndex() == layer) return;
    o->setUserIndex(layer);
    _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), _dispatcher.get());
}

void PhysicsSystem::Place(btCollisionObject* o, const btTransform& t) {
    o->setWorldTransform(t);
    o->setInterpolationWorldTransform(t);
    _world->updateSingleAabb(o);
    if (auto* link = static_cast<PhysicsLink*>(o->getUserPointer())) link->bounded = true;
}

void PhysicsSystem::SyncCollider(Collider* c) {
    GameObject* go = c->gameObject();
    auto* o = c->_object.get();
    SyncLayer(o, go->Layer());
    const glm::mat4& m = go->transform().LocalToWorld();
    if (m == c->_syncedPose) return;
    // A change of scale needs a new shape; a move only a new pose.
    if (ScaleChanged(c->_syncedPose, m)) {
        _world->removeCollisionObject(o);
        c->_shape = c->CreateShape(c->transform().LossyScale());
        o->setCollisionShape(c->_shape.get());
        c->_link->bounded = false;
        _world->addCollisionObject(o, -1, -1);
    }
    Place(o, ShapePose(c));
    c->_syncedPose = m;
}

void PhysicsSystem::SyncBody(Rigidbody* rb) {
    GameObject* go = rb->gameObject();
    auto* b = rb->_body.get();
    SyncLayer(b, go->Layer());
    const glm::mat4& m = go->transform().LocalToWorld();
    if (m == rb->_syncedPose) return;
    if (ScaleChanged(rb->_syncedPose, m)) {
        _rebuilt.clear();
        RebuildObject(go);
        return;
    }
    // Kinematic bodies follow their transform; a dynamic one moved by code is teleported.
    Place(b, BodyPose(go));
    if (!rb->_isKinematic && !rb->_frozen) b->activate(true);
    rb->_syncedPose = m;
}

void PhysicsSystem::ApplyPending() {
    for (Rigidbody* rb : _bodies) {
        auto* b = rb->_body.get();
        if (!b || rb->_isKinematic || rb->_frozen) continue;
        bool wake = false;
        if (rb->_pendingForce != glm::vec3(0.f)) {
            b->applyCentralForce(ToBt(rb->_pendingForce));
            wake = true;
        }
        if (rb->_pendingTorque != glm::vec3(0.f)) {
            b->applyTorque(ToBt(rb->_pendingTorque));
            wake = true;
        }
        if (wake) b->activate(true);
        rb->_pendingForce = rb->_pendingTorque = glm::vec3(0.f);
    }
}

void PhysicsSystem::WriteBack() {
    if (!_bodiesSorted) {
        std::stable_sort(_bodies.begin(), _bodies.end(),
                         [](Rigidbody* a, Rigidbody* b) { return Depth(a->gameObject()) < Depth(b->gameObject()); });
        Reindex(_bodies);
        _bodiesSorted = true;
    }
    for (Rigidbody* rb : _bodies) {
        auto* b = rb->_body.get();
        if (!b || rb->_isKinematic || rb->_frozen || !b->isActive()) continue;
        const btTransform& t = b->getWorldTransform();
        Transform& tr = rb->transform();
        tr.SetPosition(ToGlm(t.getOrigin()));
        tr.SetRotation(ToGlm(t.getRotation()));
    }
    // Poses are recorded after all writes: moving a parent moves its children's matrices too.
    // A frozen body is scenery: if anything moves it, the next sync places it there. The pose
    // just recorded is the one the next sync would find, so the body need not wait for it.
    for (Rigidbody* rb : _bodies)
        if (rb->_body && !rb->_frozen) {
            rb->_syncedPose = PoseOf(rb->gameObject());
            rb->transform().Settled();
        }
}

void PhysicsSystem::FixedStep(float dt) {
    // Bullet bounds the moving bodies each step; everything else is bounded where it is placed
    // (Place), so scenery and frozen corpses cost a step nothing. Left to itself Bullet bounds
    // everything every step, sleeping bodies included, which the switch keeps.
    _world->setForceUpdateAllAabbs(g_keepSimulated);
    Sync();
    ApplyPending();
    _world->stepSimulation(dt, 0);
    ++_steps;
    WriteBack();
    UpdateTriggers();
}

// ---- triggers -----------------------------------------------------------------------------

Collider* PhysicsSystem::ColliderOf(const btCollisionObject* obj, int childIndex) {
    auto* link = static_cast<const PhysicsLink*>(obj->getUserPointer());
    if (!link) return nullptr;
    if (link->collider) return link->collider;
    if (!link->body || link->body->_colliders.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= int(link->body->_colliders.size())) childIndex = 0;
    return link->body->_colliders[childIndex];
}

void PhysicsSystem::UpdateTriggers() {
    const int n = _dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!IsTriggerObject(a) && !IsTriggerObject(b)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > 0) continue;
            Collider* ca = ColliderOf(a, pt.m_index0);
            Collider* cb = ColliderOf(b, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            if (ca->InstanceId() > cb->InstanceId()) std::swap(ca, cb);
            auto& slot = _pairs[{ca->InstanceId(), cb->InstanceId()}];
            if (!slot) slot = std::make_unique<Pair>(Pair{ca, cb, 0, false});
            slot->seen = _steps;
        }
    }

    // Notifications may disable, deactivate or destroy things; each call checks again.
    auto gone = [](Collider* c) { return !c || !c->IsActiveAndEnabled() || MarkedForDestruction(c); };
    // Only components with a handler of their own are told: the others' handlers do nothing,
    // and a corpse's limbs lying in a trigger would otherwise be walked every step.
    auto hears = [](const Component* c) {
        const ComponentTypeInfo* type = c->TypeInfo();
        return !type || type->hasTriggerHandlers;
    };
    std::vector<Component*> targets;
    auto notify = [&](Collider* self, Collider* other, int what) {
        // The collider's object hears it, and the object of the body it is part of.
        targets.clear();
        for (auto& comp : self->gameObject()->Components())
            if (hears(comp.get())) targets.push_back(comp.get());
        if (Rigidbody* rb = self->_inBody; rb && rb->gameObject() != self->gameObject())
            for (auto& comp : rb->gameObject()->Components())
                if (hears(comp.get())) targets.push_back(comp.get());
        for (Component* t : targets) {
            if (gone(self) || gone(other)) return;
            if (t->IsDestroyRequested()) continue;
            if (what == 0) t->OnTriggerEnter(*other);
            else if (what == 1) t->OnTriggerStay(*other);
            else t->OnTriggerExit(*other);
        }
    };
    // 0 enter, 1 stay, 2 exit; decided for every pair before any handler runs.
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, int>> events;
    for (auto& [key, p] : _pairs) events.push_back({key, p->seen != _steps ? 2 : p->entered ? 1 : 0});
    for (auto& [key, what] : events) {
        auto it = _pairs.find(key);
        if (it == _pairs.end()) continue;
        Pair& p = *it->second;
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (gone(a) || gone(b)) {
            _pairs.erase(it);
            continue;
        }
        p.entered = true;
        // The pair's record goes before the exit handlers run; they may start a new overlap.
        if (what == 2) _pairs.erase(it);
        notify(a, b, what);
        notify(b, a, what);
    }
}

void PhysicsSystem::DropPairsOf(Collider* c) {
    const uint64_t id = c->InstanceId();
    for (auto it = _pairs.begin(); it != _pairs.end();)
        if (it->first.first == id || it->first.second == id) it = _pairs.erase(it);
        else ++it;
}

// ---- queries ---------------------------------------------------------------------------

namespace {
// The distance between segments p0-p1 and q0-q1.
btScalar SegmentDistance(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length();
    if (a <= SIMD_EPSILON) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > SIMD_EPSILON ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) t = 0, s = btClamped(-c / a, btScalar(0), btScalar(1));
            else if (t > 1) t = 1, s = btClamped((b - c) / a, btScalar(0), btScalar(1));
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length();
}

// False only when the segment from a to b passes clear of a box, sphere or capsule placed at t
// by more than a centimetre or so, so that a ray cast at it would find nothing there. Bullet
// finds that out too, but by an iterative cast that costs more than the rest of a ray.
bool MayMeet(const btCollisionShape& shape, const btTransform& t, const btVector3& a, const btVector3& b) {
    if (!(shape.getLocalScaling() == btVector3(1, 1, 1))) return true;
    const btVector3 p = t.invXform(a), q = t.invXform(b);
    // Far beyond what the cast's own tolerance could add, for shapes of any size.
    auto slack = [](btScalar size) { return btScalar(0.01) + btScalar(1e-4) * size; };
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btScalar grow = slack(half.length());
            const btVector3 grown = half + btVector3(grow, grow, grow);
            btScalar param = 1;
            btVector3 normal;
            return btRayAabb(p, q, -grown, grown, param, normal);
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return SegmentDistance(p, q, btVector3(0, 0, 0), btVector3(0, 0, 0)) <= r + slack(r);
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 axis(0, 0, 0);
            axis[capsule.getUpAxis()] = capsule.getHalfHeight();
            const btScalar r = capsule.getRadius();
            return SegmentDistance(p, q, -axis, axis) <= r + slack(r + axis.length());
        }
        default: return true;
    }
}

// Where the segment from a to b first enters a sphere of radius r about c, as a fraction of the
// segment; false if it misses, or starts inside.
bool SphereEntry(const btVector3& a, const btVector3& b, const btVector3& c, btScalar r, btScalar& fraction) {
    const btVector3 d = b - a, m = a - c;
    const btScalar dd = d.length2(), md = m.dot(d), mm = m.length2() - r * r;
    if (mm <= 0 || dd <= SIMD_EPSILON) return false;
    const btScalar disc = md * md - dd * mm;
    if (disc < 0) return false;
    const btScalar t = (-md - std::sqrt(disc)) / dd;
    if (t < 0 || t > 1) return false;
    fraction = t;
    return true;
}

// Where the segment from p to q first enters a capsule about the origin whose core runs along
// axis k from -h to h, with radius r; false if it misses, or starts inside.
bool CapsuleEntry(const btVector3& p, const btVector3& q, int k, btScalar h, btScalar r, btScalar& fraction,
                  btVector3& normal) {
    const btVector3 d = q - p;
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    // Its round side first: all of the capsule lies inside that cylinder, so the cylinder's
    // entry, if it is on the capsule, is the first hit; otherwise an end.
    const btScalar A = d[i] * d[i] + d[j] * d[j], B = p[i] * d[i] + p[j] * d[j];
    const btScalar C = p[i] * p[i] + p[j] * p[j] - r * r;
    if (A > SIMD_EPSILON && C > 0) {
        const btScalar disc = B * B - A * C;
        if (disc < 0) return false;
        const btScalar s = (-B - std::sqrt(disc)) / A;
        if (s > 1) return false;
        if (s >= 0 && std::abs(p[k] + d[k] * s) <= h) {
            fraction = s;
            normal = p + d * s;
            normal[k] = 0;
            return true;
        }
    }
    btScalar best = 2;
    for (btScalar end : {h, -h}) {
        btVector3 c(0, 0, 0);
        c[k] = end;
        btScalar s;
        if (SphereEntry(p, q, c, r, s) && s < best) {
            best = s;
            normal = p + d * s - c;
        }
    }
    if (best > 1) return false;
    fraction = best;
    return true;
}

// Where the segment from p to q first enters a box about the origin of half size `half` whose
// edges and corners are rounded by `round` (as Bullet's boxes are, by their margin): the union of
// the box shrunk by the rounding on two axes of three, and of a capsule along each edge of the
// box shrunk on all three. False if it misses; `inside` if it starts inside one of the boxes.
bool RoundedBoxEntry(const btVector3& p, const btVector3& q, const btVector3& half, btScalar round, btScalar& fraction,
                     btVector3& normal, bool& inside) {
    const btVector3 d = q - p, core = half - btVector3(round, round, round);
    inside = false;
    btScalar best = 2;
    for (int grown = 0; grown < 3; ++grown) {
        btVector3 size = core;
        size[grown] = half[grown];
        btScalar enter = 0, exit = 1;
        int face = -1;
        bool miss = false;
        for (int axis = 0; axis < 3 && !miss; ++axis) {
            if (std::abs(d[axis]) <= SIMD_EPSILON) {
                miss = std::abs(p[axis]) > size[axis];
                continue;
            }
            btScalar t0 = (-size[axis] - p[axis]) / d[axis], t1 = (size[axis] - p[axis]) / d[axis];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) enter = t0, face = axis;
            exit = std::min(exit, t1);
            miss = enter > exit;
        }
        if (miss) continue;
        if (face < 0) {
            inside = true;
            return false;
        }
        if (enter < best) {
            best = enter;
            normal = btVector3(0, 0, 0);
            normal[face] = d[face] < 0 ? 1 : -1;
        }
    }
    if (round > 0) {
        // Most segments pass clear of most edges: an edge's capsule is only worked out when the
        // segment passes through its box, grown well past the rounding error of its entry. That
        // error is largest for a segment grazing the capsule from far away: its entry is found
        // from a difference of squares of the distances, which loses the digits that tell a
        // graze from a near miss (a couple of millimetres from 40 m away, more further off).
        const btScalar spread = p.length() + core.length();
        const btScalar grazing = btScalar(1e-6) * spread * spread / round;
        btVector3 inverse(0, 0, 0);
        for (int axis = 0; axis < 3; ++axis)
            if (std::abs(d[axis]) > SIMD_EPSILON) inverse[axis] = 1 / d[axis];
        // Where the segment is within the slab of an axis from centre - extent to centre + extent,
        // as fractions of it: [0, 1] for an axis it does not move along, empty (enter past exit)
        // when it lies outside that slab all along. An edge's box is met where the spans of its
        // three slabs and [0, 1] overlap.
        struct Span {
            btScalar enter, exit;
            Span Within(const Span& o) const { return {std::max(enter, o.enter), std::min(exit, o.exit)}; }
            bool Empty() const { return enter > exit; }
        };
        auto span = [&](int axis, btScalar centre, btScalar extent) {
            const btScalar lo = centre - extent, hi = centre + extent;
            if (inverse[axis] == 0) return p[axis] < lo || p[axis] > hi ? Span{2, -1} : Span{0, 1};
            btScalar t0 = (lo - p[axis]) * inverse[axis], t1 = (hi - p[axis]) * inverse[axis];
            if (t0 > t1) std::swap(t0, t1);
            return Span{t0, t1};
        };
        for (int k = 0; k < 3; ++k) {
            const int i = (k + 1) % 3, j = (k + 2) % 3;
            // A box thinner than its rounding has a core of negative size: its ends swap.
            const btScalar length = std::abs(core[k]);
            const btScalar grow = btScalar(1e-3) + btScalar(1e-4) * (length + round) + grazing;
            const btScalar across = round + grow;
            // The boxes about the four edges along axis k share their slab on it, and each has
            // one of two slabs on each other axis: six slabs for the four, worked out once.
            const Span along = span(k, 0, length + round + grow).Within(Span{0, 1});
            if (along.Empty()) continue;
            const Span sideI[2] = {along.Within(span(i, -core[i], across)), along.Within(span(i, core[i], across))};
            if (sideI[0].Empty() && sideI[1].Empty()) continue;
            const Span sideJ[2] = {span(j, -core[j], across), span(j, core[j], across)};
            for (int corner = 0; corner < 4; ++corner) {
                if (sideI[corner & 1].Within(sideJ[corner >> 1]).Empty()) continue;
                btVector3 c(0, 0, 0);
                c[i] = corner & 1 ? core[i] : -core[i];
                c[j] = corner & 2 ? core[j] : -core[j];
                btScalar s;
                btVector3 n;
                if (CapsuleEntry(p - c, q - c, k, core[k], round, s, n) && s < best) {
                    best = s;
                    normal = n;
                }
            }
        }
    }
    if (best > 1) return false;
    fraction = best;
    return true;
}

// The exact first hit of the segment from a to b on a sphere, a capsule or a box placed at t,
// worked out in closed form instead of by Bullet's iterative cast (which was the largest part of
// a sight ray). False where it cannot be settled so (a scaled shape, another kind, a start
// inside), for Bullet to cast; otherwise `hit` says whether it meets the shape, and where.
bool CastExactly(const btCollisionShape& shape, const btTransform& t, const btVector3& a, const btVector3& b,
                 bool& hit, btScalar& fraction, btVector3& normal) {
    if (!(shape.getLocalScaling() == btVector3(1, 1, 1))) return false;
    const btVector3 p = t.invXform(a), q = t.invXform(b);
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            if (p.length2() <= r * r) return false;
            hit = SphereEntry(p, q, btVector3(0, 0, 0), r, fraction);
            if (hit) normal = p + (q - p) * fraction;
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            hit = CapsuleEntry(p, q, capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), fraction, normal);
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            bool inside;
            hit = RoundedBoxEntry(p, q, box.getHalfExtentsWithMargin(), box.getMargin(), fraction, normal, inside);
            if (inside) return false;
            break;
        }
        default: return false;
    }
    if (hit) normal = t.getBasis() * normal;
    return true;
}

struct NearestRay : btCollisionWorld::RayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, uint32_t mask) : from(from), to(to), mask(mask) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (IsTriggerObject(o)) return false;
        const int layer = o->getUserIndex();
        if (!(layer >= 0 && layer < 32 && (mask >> layer) & 1u)) return false;
        // A collider with an object of its own is passed over when nothing it could answer would
        // count: the ray starts inside it (see addSingleResult), or misses it clearly short of
        // the nearest hit found so far (a little further, for the casts' tolerance).
        auto* link = static_cast<const PhysicsLink*>(o->getUserPointer());
        if (link && link->collider) {
            // The cheaper test first: most of what the broadphase hands over the ray misses.
            const btScalar reach = std::min(btScalar(1), m_closestHitFraction * btScalar(1.001));
            if (!MayMeet(*o->getCollisionShape(), o->getWorldTransform(), from, from + (to - from) * reach)) return false;
            // No collider holds a point outside its bounds in the broadphase (which are wider
            // than it): the inside test is only worth making where the ray starts within them.
            const btVector3 slack(btScalar(0.01), btScalar(0.01), btScalar(0.01));
            const bool startsWithin = TestPointAgainstAabb2(proxy->m_aabbMin - slack, proxy->m_aabbMax + slack, from);
            if (startsWithin && link->collider->ContainsPoint(ToGlm(from))) return false;
            bool hit;
            btScalar fraction;
            btVector3 n;
            if (CastExactly(*o->getCollisionShape(), o->getWorldTransform(), from, to, hit, fraction, n)) {
                // Settled here: Bullet need not cast it. The hit is kept as Bullet's would be,
                // which is why a query that is otherwise read-only writes to itself.
                if (hit) const_cast<NearestRay*>(this)->Keep(o, link->collider, fraction, n);
                return false;
            }
        }
        return true;
    }
    void Keep(const btCollisionObject* o, Collider* c, btScalar fraction, const btVector3& n) {
        if (fraction >= m_closestHitFraction) return;
        m_closestHitFraction = fraction;
        m_collisionObject = o;
        collider = c;
        normal = n;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = -1;
        if (r.m_localShapeInfo && r.m_collisionObject->getCollisionShape()->isCompound())
            child = r.m_localShapeInfo->m_triangleIndex;
        Collider* c = PhysicsSystem::ColliderOf(r.m_collisionObject, child);
        if (!c || c->IsTrigger()) return m_closestHitFraction;
        // A ray that starts inside a collider passes out of it unseen.
        if (c->ContainsPoint(ToGlm(from))) return m_closestHitFraction;
        Keep(r.m_collisionObject, c, r.m_hitFraction,
             normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        return m_closestHitFraction;
    }
    btVector3 from, to;
    uint32_t mask;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

// Casts the ray through the broadphase as btCollisionWorld::rayTest does: the same walk of both
// of its trees, the same leaves in the same order, each handed to the callback the same way. But
// Bullet walks every branch the whole ray passes through, even far beyond a hit already found; a
// sight ray reaches across the map. Here a branch the ray enters only clearly past the nearest
// hit so far is passed over: whatever lies in it can only be hit further on (a hit lies in the
// box of what it hits, and the boxes are wider than the casts' tolerance), and a hit further on,
// or as far, never replaces the nearest. So the nearest hit found is the same, ties included.
void CastThrough(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, NearestRay& cb) {
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    const RaySlabs slabs(from, inverse);
    const btScalar length = dir.dot(to - from);
    // How far a branch may start and still count; it only changes where a leaf found a nearer hit.
    btScalar reachedFraction, reach;
    auto reachNearest = [&] {
        reachedFraction = cb.m_closestHitFraction;
        // Beyond the tolerance MayMeet allows, so that no leaf it would pass is cut here.
        reach = std::min(length, reachedFraction * length * btScalar(1.001) + btScalar(0.05));
    };
    reachNearest();
    WalkBroadphase(
        broadphase, [&](const btDbvtAabbMm& box) { return slabs.Enters(box, reach); },
        [&](btCollisionObject& object) {
            if (cb.m_closestHitFraction == btScalar(0)) return;
            // Few leaves are left for Bullet to cast (see needsCollision): the ends it wants as
            // poses are made for those alone.
            if (cb.needsCollision(object.getBroadphaseHandle()))
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                btTransform(btQuaternion::getIdentity(), to), &object,
                                                object.getCollisionShape(), object.getWorldTransform(), cb);
            if (cb.m_closestHitFraction != reachedFraction) reachNearest();
        });
}
}  // namespace

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                            uint32_t layerMask) {
    hit = RaycastHit();
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) return false;
    // "Unlimited" rays still need an end point; far beyond any map.
    const float dist = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const glm::vec3 dir = direction / len;
    Sync();
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    NearestRay cb(from, to, layerMask);
    CastThrough(static_cast<const btDbvtBroadphase&>(*_broadphase), from, to, cb);
    if (!cb.collider) return false;
    hit._collider = cb.collider;
    hit.Distance = cb.m_closestHitFraction * dist;
    hit.Point = origin + dir * hit.Distance;
    glm::vec3 n = ToGlm(cb.normal);
    hit.Normal = glm::length(n) > 0 ? glm::normalize(n) : -dir;
    return true;
}

glm::vec3 PhysicsSystem::Gravity() const { return ToGlm(_world->getGravity()); }

void PhysicsSystem::SetGravity(const glm::vec3& g) {
    _world->setGravity(ToBt(g));
    // Bodies take the world's gravity when added; those that use gravity follow the change.
    for (Rigidbody* rb : _bodies)
        if (rb->_body && rb->_useGravity) {
            rb->_body->setGravity(ToBt(g));
            rb->_body->activate(true);
        }
}

// ---- debug view ------------------------------------------------------------------------

void PhysicsSystem::EndFrame() {
    if (_showColliders) DrawColliders();
}

void PhysicsSystem::DrawColliders() {
    std::vector<glm::vec3> verts;
    std::vector<int> idx;
    for (Collider* c : _colliders) {
        const Color color = c->IsTrigger() ? Color{0.2f, 1.f, 0.3f, 1.f} : Color{1.f, 1.f, 1.f, 1.f};
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            DebugDraw::AddBox(box->ShapePosition(), box->WorldHalfExtents(), box->ShapeRotation(), color);
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            DebugDraw::AddSphere(sphere->ShapePosition(), sphere->WorldRadius(), color);
        } else {
            verts.clear();
            idx.clear();
            c->AppendTriangles(verts, idx);
            for (size_t i = 0; i + 2 < idx.size(); i += 3)
                DebugDraw::AddPolygon({verts[idx[i]], verts[idx[i + 1]], verts[idx[i + 2]]}, color);
        }
    }
}

}  // namespace sf
