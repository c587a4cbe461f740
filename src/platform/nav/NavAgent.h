#pragma once
// NavAgent: walks its object over the navmesh as an agent of the Detour crowd — to a destination,
// at up to `_speed`, keeping clear of other agents and on the mesh. The agent moves the object's
// transform each frame (frame step 6) and turns it to face where it walks. An agent whose
// object is not on or near the mesh (or a scene without a mesh) is off the mesh: it reports
// that and stays where it is until it is moved onto the mesh or a mesh appears under it.
//
// Moving the object by code makes the agent start again from the new place.

#include "platform/physics/MovingBody.h"
#include "platform/scene/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace sf {

class NavAgent : public Component, public MovingBody {
    SF_COMPONENT(NavAgent)
public:
    ~NavAgent() override;

    /// Sets off toward the point of the mesh nearest to target; an unreachable target leads to
    /// the reachable point nearest to it. False when the agent is off the mesh or nothing of the
    /// mesh lies near the target.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& Destination() const { return _destination; }
    bool HasDestination() const { return _hasDestination; }
    /// Stops walking (keeps the destination; SetDestination sets off again).
    void ResetPath();

    /// m/s, >= 0.
    float Speed() const { return _speed; }
    void SetSpeed(float s);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float a);
    /// The agent stops this far (metres) short of its destination.
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float d) { _stoppingDistance = d; }
    float Radius() const { return _radius; }

    bool IsOnNavMesh() const { return _crowdIndex >= 0; }
    /// Metres left along the path (0 without a destination or once arrived).
    float RemainingDistance() const;
    /// Still waiting for its path to be found.
    bool PathPending() const;
    /// m/s, world space.
    glm::vec3 Velocity() const;
    /// The corners of the path ahead (debug views).
    std::vector<glm::vec3> PathCorners() const;

    /// Puts the agent at a point (snapped to the mesh); false when that point is off the mesh.
    bool Warp(const glm::vec3& position);

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;
    /// Speed and acceleration to the crowd.
    void PushParams();

    float _speed = 3.5f;
    float _acceleration = 8.f;
    float _angularSpeed = 120.f;  // degrees per second
    float _stoppingDistance = 0.f;
    float _radius = 0.5f;
    float _height = 2.f;
    float _baseOffset = 0.f;  // the object stands this high above the mesh
    bool _updateRotation = true;

    glm::vec3 _destination{0.f};
    bool _hasDestination = false;
    bool _walking = false;  // the crowd has a move target for it
    glm::vec3 _requested{0.f};  // the mesh point last asked of the crowd
    // The mesh point found for a destination, kept while the destination and the mesh stay:
    // a chaser whose target stands still asks for the same point every frame.
    struct Nearest {
        glm::vec3 of{0.f}, at{0.f};
        uint64_t ref = 0;
        uint64_t mesh = 0;  // the mesh it was found on (NavSystem's count of meshes set); 0: none
        bool found = false;
    } _nearest;
    int _crowdIndex = -1;
    glm::vec3 _placedAt{0.f};  // the position last written, to notice moves by code
    bool _warnedOffMesh = false;
    bool _registered = false;
};

}  // namespace sf
