#pragma once
// PhysicsSystem: the engine service that owns the Bullet world. Colliders, rigid bodies and
// joints register with it when enabled and leave it when disabled or destroyed; before every
// fixed step and every query it brings Bullet up to date with the scene (new and changed shapes,
// then the poses and layers of the objects that moved since it last looked — it watches their
// transforms — so a query costs nothing for the rest of the world). Each fixed step it applies pending forces, steps the world by 0.02 s,
// writes body poses back to their objects (parents first) and sends the trigger notifications:
// OnTriggerEnter the first step a pair overlaps, OnTriggerStay every further step, OnTriggerExit
// the first step it no longer does. Every component of both colliders' objects hears about the
// other collider (and, for a collider that is part of a rigid body on an ancestor, every
// component of the body's object), disabled components included (so a trigger can switch a
// behaviour on).
//
// A collider that is disabled, deactivated or destroyed (or marked for destruction) leaves its
// pairs silently: no exit is sent for it, to it or to the trigger it was in.

#include "platform/engine/EngineSystem.h"
#include "platform/physics/PhysicsLink.h"
#include "platform/scene/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class btCollisionObject;
class btTransform;
class btDiscreteDynamicsWorld;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btConstraintSolver;
class btOverlapFilterCallback;

namespace sf {

class Collider;
class GameObject;
class Joint;
class Rigidbody;
class Transform;
struct RaycastHit;

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    static PhysicsSystem* Instance();

    int Order() const override { return 0; }
    void FixedStep(float dt) override;
    void EndFrame() override;

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(Joint* j);
    void Unregister(Joint* j);
    /// The object's physics state is rebuilt before the next step or query.
    void MarkDirty(GameObject* go);
    void MarkSubtreeDirty(GameObject* go);

    /// Brings Bullet up to date with the scene: structure changes, then poses and layers.
    void Sync();

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask);

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& g);

    btDiscreteDynamicsWorld& World() { return *_world; }
    /// The collider a Bullet object (and compound child, -1 for none) stands for.
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
    /// The registered colliders (tools, navmesh input).
    const std::vector<Collider*>& Colliders() const { return _colliders; }
    /// Whether bodies at rest may be frozen (Ragdoll); off while the console switch
    /// phys_keepRagdollsSimulated is on, for comparing with corpses simulated all along.
    static bool FreezingAllowed();
    /// The steps run since this engine began.
    uint64_t StepCount() const { return _steps; }

private:
    template <class T> static void Reindex(std::vector<T*>& v, size_t from = 0);
    template <class T> static void Unlist(std::vector<T*>& v, T* x);
    void RebuildObject(GameObject* go);
    Rigidbody* BodyAbove(GameObject* go);
    void CollectBodyColliders(GameObject* go, std::vector<Collider*>& out);
    void BuildCollider(Collider* c, bool moving, int owner);
    void DestroyColliderObject(Collider* c);
    void BuildBody(Rigidbody* rb, int owner);
    void DestroyBody(Rigidbody* rb);
    void BuildJoints();
    void DropJointsOf(Rigidbody* rb);
    void SyncMoved();
    void SyncCollider(Collider* c);
    void SyncBody(Rigidbody* rb);
    void SyncLayer(btCollisionObject* o, int layer);
    void Place(btCollisionObject* o, const btTransform& t);
    void ApplyPending();
    void WriteBack();
    void UpdateTriggers();
    void DropPairsOf(Collider* c);
    void DrawColliders();

    std::unique_ptr<btCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;

    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;  // registered, parents before children once sorted
    std::vector<Joint*> _joints;
    std::vector<Ref<GameObject>> _dirty;
    bool _bodiesSorted = true;
    bool _jointsPending = false;  // a joint may be waiting for its bodies
    std::vector<Rigidbody*> _rebuilt;  // bodies already rebuilt in this sync
    // Scratch lists of a sync of moved objects.
    std::vector<Transform*> _movedTransforms;
    std::vector<Collider*> _movedColliders;
    std::vector<Rigidbody*> _movedBodies;

    struct Pair;
    std::map<std::pair<uint64_t, uint64_t>, std::unique_ptr<Pair>> _pairs;
    uint64_t _steps = 0;
    bool& _showColliders;
};

}  // namespace sf
