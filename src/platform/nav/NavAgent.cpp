/*
 * Links a scene object to its agent in NavSystem's Detour crowd. Enabling registers it, and
 * _crowdIndex, when not negative, is its slot there; the queries read that slot through CrowdAgent
 * and give zero, false or an empty list without one. SetDestination stores the target and leaves
 * the path request to NavSystem::Retarget, while speed and acceleration are kept here and copied
 * to the crowd by their setters.
 */
#include "platform/nav/NavAgent.h"

#include "platform/log/Log.h"
#include "platform/nav/NavSystem.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <DetourCrowd.h>

#include <algorithm>

namespace sf {

SF_REGISTER_COMPONENT(NavAgent);

namespace {
// Null without a nav system or crowd, for an agent off the mesh (index -1) and for a slot not in
// use, so callers need a single check.
const dtCrowdAgent* CrowdAgent(int index) {
    auto* nav = NavSystem::Instance();
    if (!nav || index < 0 || !nav->Crowd()) return nullptr;
    const dtCrowdAgent* ag = nav->Crowd()->getAgent(index);
    return ag && ag->active ? ag : nullptr;
}
}  // namespace

NavAgent::~NavAgent() {
    // NavSystem was handed this raw pointer on registering, so an agent still registered is taken
    // out before its memory goes.
    if (_registered)
        if (auto* nav = NavSystem::Instance()) nav->Unregister(this);
}

void NavAgent::Reflect(Reflector& r) {
    r.Field("_speed", _speed);
    r.Field("_acceleration", _acceleration);
    r.Field("_angularSpeed", _angularSpeed);
    r.Field("_stoppingDistance", _stoppingDistance);
    r.Field("_radius", _radius);
    r.Field("_height", _height);
    r.Field("_baseOffset", _baseOffset);
    r.Field("_updateRotation", _updateRotation);
}

void NavAgent::OnEnable() {
    if (auto* nav = NavSystem::Instance()) nav->Register(this);
    MovingChanged(gameObject());
}

void NavAgent::OnDisable() {
    if (auto* nav = NavSystem::Instance()) nav->Unregister(this);
    MovingChanged(gameObject());
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    auto* nav = NavSystem::Instance();
    if (!nav || _crowdIndex < 0) {
        // Logged once per stay off the mesh: game code may ask every frame.
        if (!_warnedOffMesh)
            Log::Warningf("NavAgent on {}: SetDestination while not on a navmesh", gameObject()->Name());
        _warnedOffMesh = true;
        return false;
    }
    _destination = target;
    _hasDestination = true;
    nav->Retarget(this);
    // The answer is _walking as Retarget leaves it; the destination stays stored even when this is
    // false.
    return _walking;
}

void NavAgent::ResetPath() {
    // Cleared even off the mesh; from here RemainingDistance gives 0 and PathCorners is empty.
    _walking = false;
    if (auto* nav = NavSystem::Instance(); nav && nav->_crowd && _crowdIndex >= 0) nav->_crowd->resetMoveTarget(_crowdIndex);
}

void NavAgent::SetSpeed(float s) {
    _speed = std::max(0.f, s);
    PushParams();
}

void NavAgent::SetAcceleration(float a) {
    _acceleration = std::max(0.f, a);
    PushParams();
}

void NavAgent::PushParams() {
    if (const dtCrowdAgent* ag = CrowdAgent(_crowdIndex)) {
        // updateAgentParameters replaces the whole block, so the current one is copied and two
        // values changed; a fresh one would lose the radius, height and avoidance settings.
        dtCrowdAgentParams p = ag->params;
        p.maxSpeed = _speed;
        p.maxAcceleration = _acceleration;
        NavSystem::Instance()->Crowd()->updateAgentParameters(_crowdIndex, &p);
    }
}

bool NavAgent::PathPending() const {
    const dtCrowdAgent* ag = CrowdAgent(_crowdIndex);
    if (!ag || !_walking) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

namespace {
// The corners of the agent's path ahead, in order.
template <class F> void ForEachCorner(const dtCrowdAgent& ag, F&& f) {
    // cornerVerts is a flat run of x, y, z triples: corner 1 is at floats 3 to 5.
    for (int i = 0; i < ag.ncorners; ++i) f(glm::vec3(ag.cornerVerts[i * 3], ag.cornerVerts[i * 3 + 1], ag.cornerVerts[i * 3 + 2]));
    // Past the corners the crowd looks at, the rest runs straight to the target.
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        f(glm::vec3(ag.targetPos[0], ag.targetPos[1], ag.targetPos[2]));
}
}  // namespace

std::vector<glm::vec3> NavAgent::PathCorners() const {
    std::vector<glm::vec3> out;
    const dtCrowdAgent* ag = CrowdAgent(_crowdIndex);
    if (!ag || !_walking) return out;
    ForEachCorner(*ag, [&](const glm::vec3& c) { out.push_back(c); });
    return out;
}

// Adds up the legs from the agent through each corner: from (0,0,0) by (3,0,0) to an end at
// (3,0,4) gives 3 + 4 = 7.
float NavAgent::RemainingDistance() const {
    const dtCrowdAgent* ag = CrowdAgent(_crowdIndex);
    if (!ag || !_walking) return 0.f;
    float d = 0;
    glm::vec3 from(ag->npos[0], ag->npos[1], ag->npos[2]);
    // Every frame for each braking agent: walked in place rather than copied out.
    ForEachCorner(*ag, [&](const glm::vec3& c) {
        d += glm::length(c - from);
        from = c;
    });
    return d;
}

glm::vec3 NavAgent::Velocity() const {
    const dtCrowdAgent* ag = CrowdAgent(_crowdIndex);
    return ag ? glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : glm::vec3(0.f);
}

// The object moves even when the agent is not registered; the result tells only whether it holds a
// crowd slot afterwards.
bool NavAgent::Warp(const glm::vec3& position) {
    transform().SetPosition(position);
    if (auto* nav = NavSystem::Instance(); nav && _registered) nav->Place(this);
    return _crowdIndex >= 0;
}

}  // namespace sf
