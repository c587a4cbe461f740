#include "platform/nav/NavSystem.h"

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/render/DebugDraw.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace sf {

SF_REGISTER_SYSTEM(NavSystem);

namespace {
NavSystem* g_nav = nullptr;
// The crowd walks all of its places several times a step, used or not: it starts with room for
// what the game's levels hold at once (a few dozen) and doubles when full, up to the most agents.
constexpr int kFirstCrowdCapacity = 128;
constexpr int kMaxAgents = 4096;
constexpr float kMaxAgentRadius = 1.f;
// How far from the mesh an agent may stand and still be placed on it.
const glm::vec3 kPlaceExtents(1.f, 2.f, 1.f);
// How far from the mesh a destination may lie.
const glm::vec3 kTargetExtents(20.f, 10.f, 20.f);
// The box searched first for the polygon nearest a point (see FindNearestPoly).
const glm::vec3 kNearExtents(2.f, 4.f, 2.f);
// A straight line that stops this short of its end (metres) still reaches it.
constexpr float kEdgeTolerance = 0.3f;
constexpr int kQueryNodes = 8192;
// How far (across, up or down, metres) a goal may lie from its nearest point on the mesh and
// still be reached by a path that ends there: the mesh keeps an agent's radius from walls.
const glm::vec2 kGoalReach(1.f, 1.5f);

struct Cache {
    std::map<uint64_t, std::shared_ptr<NavMesh>> meshes;
    std::string dir;
    std::vector<std::string> shipped;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

void CollectColliders(GameObject* go, std::vector<Collider*>& out) {
    if (!go->ActiveInHierarchy()) return;
    for (auto& c : go->Components())
        if (auto* col = ComponentCast<Collider>(c.get()); col && col->IsActiveAndEnabled() && !col->IsDestroyRequested())
            out.push_back(col);
    for (auto& ch : go->Children()) CollectColliders(ch.get(), out);
}
// Detour's nearest polygon to p within the box of half extents, and its point nearest p.
bool FindNearestPoly(const dtNavMeshQuery* query, const glm::vec3& p, const glm::vec3& halfExtents, dtPolyRef& ref,
                     glm::vec3& nearest) {
    ref = 0;
    if (!query) return false;
    // The default filter, built once: its constructor fills a table of costs.
    static const dtQueryFilter filter;
    // Detour looks at every polygon under the box, and a destination's box is wide. Most points
    // lie on or near the mesh: a polygon found in a small box first is the answer when it is
    // nearer than any polygon wholly outside that box can be (Detour measures a point straight
    // above a polygon by its height less the climb).
    const glm::vec3 small = glm::min(halfExtents, kNearExtents);
    if (small != halfExtents) {
        bool over = false;
        float at[3];
        if (dtStatusSucceed(query->findNearestPoly(&p.x, &small.x, &filter, &ref, at, &over)) && ref) {
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            query->getAttachedNavMesh()->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
            const glm::vec3 diff = p - glm::vec3(at[0], at[1], at[2]);
            const float rise = std::abs(diff.y) - tile->header->walkableClimb;
            const float d = over ? (rise > 0 ? rise * rise : 0.f) : glm::dot(diff, diff);
            const float clear = std::min({small.x, small.z, small.y - tile->header->walkableClimb});
            if (clear > 0 && d < clear * clear) {
                nearest = glm::vec3(at[0], at[1], at[2]);
                return true;
            }
        }
        ref = 0;
    }
    float at[3];
    if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, at)) || !ref) return false;
    nearest = glm::vec3(at[0], at[1], at[2]);
    return true;
}
}  // namespace

NavSystem::NavSystem()
    : _showMesh(DebugDraw::Switch("nav_showMesh", "draw the navmesh polygons")),
      _showPaths(DebugDraw::Switch("nav_showPaths", "draw each navigation agent's path ahead")) {
    g_nav = this;
}

NavSystem::~NavSystem() {
    for (NavAgent* a : std::vector<NavAgent*>(_agents)) Unregister(a);
    SetMesh(nullptr);
    if (g_nav == this) g_nav = nullptr;
}

NavSystem* NavSystem::Instance() { return g_nav; }

NavMeshSettings& NavSystem::Settings() {
    static NavMeshSettings s;
    return s;
}

void NavSystem::SetCacheDirectory(const std::string& dir) { TheCache().dir = dir; }
void NavSystem::SetShippedDirectories(std::vector<std::string> dirs) { TheCache().shipped = std::move(dirs); }
void NavSystem::ClearMemoryCache() { TheCache().meshes.clear(); }

void NavSystem::SceneLoaded(Scene&, LoadMode) { Rebuild(); }

void NavSystem::Rebuild() {
    const NavMeshSettings& settings = Settings();
    NavMeshInput input;
    std::vector<Collider*> colliders;
    for (auto& scene : World::Get().scenes)
        for (auto& root : scene->Roots()) CollectColliders(root.get(), colliders);
    std::vector<glm::vec3> verts;
    std::vector<int> idx;
    for (Collider* c : colliders) {
        if (c->IsMovingBody() || (c->IsTrigger() && !c->NavObstacle())) continue;
        verts.clear();
        idx.clear();
        c->AppendTriangles(verts, idx);
        input.Add(verts, idx, c->NavWalkable() && !c->IsTrigger(), settings.maxSlope);
    }
    _fromCache = false;
    if (!input.HasWalkable()) {
        SetMesh(nullptr);
        return;
    }
    const uint64_t hash = NavMeshBuilder::Hash(input, settings);
    Cache& cache = TheCache();
    std::shared_ptr<NavMesh> mesh;
    if (auto it = cache.meshes.find(hash); it != cache.meshes.end()) {
        mesh = it->second;
        _fromCache = true;
    }
    const std::string name = fmt::format("{:016x}.navmesh", hash);
    // The build ships the meshes of the game's own scenes, so no player waits for those.
    for (size_t i = 0; !mesh && i < cache.shipped.size(); ++i) {
        if (auto loaded = NavMesh::Load(cache.shipped[i] + "/" + name, hash)) {
            mesh = std::move(loaded);
            _fromCache = true;
        }
    }
    const std::string file = cache.dir.empty() ? std::string() : cache.dir + "/" + name;
    if (!mesh && !file.empty()) {
        if (auto loaded = NavMesh::Load(file, hash)) {
            mesh = std::move(loaded);
            _fromCache = true;
        }
    }
    if (!mesh) {
        mesh = NavMeshBuilder::Build(input, settings);
        if (mesh && !file.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(cache.dir, ec);
            if (!mesh->Save(file, hash)) Log::Warningf("NavSystem: could not write the navmesh cache {}", file);
        }
    }
    // A handful of scenes is all a run visits; beyond that the oldest keys go first.
    if (mesh) {
        if (cache.meshes.size() >= 16 && !cache.meshes.count(hash)) cache.meshes.erase(cache.meshes.begin());
        cache.meshes[hash] = mesh;
    }
    SetMesh(mesh);
}

void NavSystem::SetMesh(std::shared_ptr<NavMesh> mesh) {
    for (NavAgent* a : _agents) Remove(a);
    if (_crowd) dtFreeCrowd(_crowd);
    if (_query) dtFreeNavMeshQuery(_query);
    _crowd = nullptr;
    _query = nullptr;
    _mesh = std::move(mesh);
    ++_meshesSet;
    if (_mesh) {
        _query = dtAllocNavMeshQuery();
        _crowd = dtAllocCrowd();
        // The search's node pool bounds how far a route is looked for; a level end to end fits.
        _crowdCapacity = std::max(kFirstCrowdCapacity, _crowdCapacity);
        if (dtStatusFailed(_query->init(_mesh->Detour(), kQueryNodes)) ||
            !_crowd->init(_crowdCapacity, kMaxAgentRadius, _mesh->Detour())) {
            Log::Error("NavSystem: Detour could not set up its query or crowd");
            dtFreeCrowd(_crowd);
            dtFreeNavMeshQuery(_query);
            _crowd = nullptr;
            _query = nullptr;
            _mesh.reset();
        }
    }
    for (NavAgent* a : _agents) Place(a);
}

bool NavSystem::SamplePosition(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& onMesh) const {
    dtPolyRef ref = 0;
    return FindNearestPoly(_query, p, halfExtents, ref, onMesh);
}

bool NavSystem::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                         bool& complete) const {
    corners.clear();
    complete = false;
    if (!_query) return false;
    dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3];
    if (dtStatusFailed(_query->findNearestPoly(&from.x, &kPlaceExtents.x, &filter, &startRef, start)) || !startRef) return false;
    glm::vec3 goal;
    if (!FindNearestPoly(_query, to, kTargetExtents, endRef, goal)) return false;
    const float end[3] = {goal.x, goal.y, goal.z};
    // Long enough for a level's whole length: stairs and narrow walkways cut the mesh into many
    // small polygons, and a corridor cut short reads as a goal out of reach.
    constexpr int kMaxPolys = 4096;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int polyCount = 0;
    const dtStatus status = _query->findPath(startRef, endRef, start, end, &filter, polys.data(), &polyCount, kMaxPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // A partial search ends on the polygon nearest the goal; walk to the point of it nearest the goal.
    float reached[3] = {end[0], end[1], end[2]};
    if (polys[polyCount - 1] != endRef) _query->closestPointOnPoly(polys[polyCount - 1], end, reached, nullptr);
    std::vector<float> straight(kMaxPolys * 3);
    int count = 0;
    if (dtStatusFailed(_query->findStraightPath(start, reached, polys.data(), polyCount, straight.data(), nullptr, nullptr, &count,
                                                kMaxPolys)))
        return false;
    for (int i = 0; i < count; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    const glm::vec3 last = corners.empty() ? glm::vec3(start[0], start[1], start[2]) : corners.back();
    // Reached when the path ends beside the goal's point on the mesh, and that point is where
    // the goal is: a goal beside a stair or up on a ledge maps to a polygon some way off, and a
    // walk there does not reach it.
    const glm::vec3 onMesh(end[0], end[1], end[2]);
    const bool goalOnMesh = glm::length(glm::vec2(onMesh.x - to.x, onMesh.z - to.z)) <= kGoalReach.x &&
                            std::abs(onMesh.y - to.y) <= kGoalReach.y;
    complete = polys[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT) &&
               glm::length(last - onMesh) < 0.5f && goalOnMesh;
    return true;
}

bool NavSystem::Raycast(const glm::vec3& from, const glm::vec3& to) const {
    if (!_query) return false;
    dtQueryFilter filter;
    dtPolyRef startRef = 0;
    float start[3];
    if (dtStatusFailed(_query->findNearestPoly(&from.x, &kPlaceExtents.x, &filter, &startRef, start)) || !startRef) return false;
    float t = 0.f, normal[3];
    constexpr int kMaxPolys = 64;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    if (dtStatusFailed(_query->raycast(startRef, start, &to.x, &filter, &t, normal, polys, &polyCount, kMaxPolys))) return false;
    // Detour reports a line that reaches its end with t at FLT_MAX; a line to a point on the
    // mesh's edge meets that edge a hair before its end, which counts as reaching it.
    const float length = glm::length(to - glm::vec3(start[0], start[1], start[2]));
    return t > 1.f || (1.f - t) * length < kEdgeTolerance;
}

// ---- agents -----------------------------------------------------------------------------

void NavSystem::Register(NavAgent* a) {
    if (a->_registered) return;
    a->_registered = true;
    _agents.push_back(a);
    Place(a);
}

void NavSystem::Unregister(NavAgent* a) {
    if (!a->_registered) return;
    a->_registered = false;
    Remove(a);
    _agents.erase(std::remove(_agents.begin(), _agents.end(), a), _agents.end());
}

void NavSystem::Place(NavAgent* a) {
    Remove(a);
    a->_placedAt = a->transform().Position();
    if (!_crowd) return;
    const glm::vec3 feet = a->transform().Position() - glm::vec3(0, a->_baseOffset, 0);
    glm::vec3 onMesh;
    if (!SamplePosition(feet, kPlaceExtents, onMesh)) return;
    dtCrowdAgentParams p{};
    p.radius = std::min(a->_radius, kMaxAgentRadius);
    p.height = a->_height;
    p.maxAcceleration = a->_acceleration;
    p.maxSpeed = a->_speed;
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 2;
    p.separationWeight = 2.f;
    a->_crowdIndex = _crowd->addAgent(&onMesh.x, &p);
    if (a->_crowdIndex < 0) {
        // Growing places every agent afresh, this one included.
        if (GrowCrowd()) return;
        Log::Errorf("NavAgent on {}: the crowd is full ({} agents)", a->gameObject()->Name(), kMaxAgents);
        return;
    }
    a->_warnedOffMesh = false;
    a->transform().SetPosition(onMesh + glm::vec3(0, a->_baseOffset, 0));
    a->_placedAt = a->transform().Position();
    if (a->_walking) Retarget(a, true);
}

bool NavSystem::GrowCrowd() {
    if (!_mesh || _crowdCapacity >= kMaxAgents) return false;
    // Detour's crowd cannot grow: a new one, twice the size, takes every agent from where it
    // stands, as after a rebuild of the mesh.
    const int capacity = std::min(kMaxAgents, _crowdCapacity * 2);
    dtCrowd* bigger = dtAllocCrowd();
    if (!bigger || !bigger->init(capacity, kMaxAgentRadius, _mesh->Detour())) {
        dtFreeCrowd(bigger);
        return false;
    }
    Log::Infof("NavSystem: the crowd grows to {} agents", capacity);
    for (NavAgent* a : _agents) Remove(a);
    dtFreeCrowd(_crowd);
    _crowd = bigger;
    _crowdCapacity = capacity;
    for (NavAgent* a : _agents) Place(a);
    return true;
}

void NavSystem::Remove(NavAgent* a) {
    if (a->_crowdIndex >= 0 && _crowd) _crowd->removeAgent(a->_crowdIndex);
    a->_crowdIndex = -1;
}

void NavSystem::Retarget(NavAgent* a, bool force) {
    NavAgent::Nearest& n = a->_nearest;
    if (n.mesh != _meshesSet || n.of != a->_destination) {
        // Chasers of one target ask for the same point in the same frame: the mesh's answer for
        // it is looked up once.
        auto same = [&](const NavAgent::Nearest& k) { return k.mesh == _meshesSet && k.of == a->_destination; };
        auto kept = std::find_if(_nearestKept.begin(), _nearestKept.end(), same);
        if (kept != _nearestKept.end()) {
            n = *kept;
        } else {
            dtPolyRef found = 0;
            n.found = FindNearestPoly(_query, a->_destination, kTargetExtents, found, n.at);
            n.ref = found;
            n.of = a->_destination;
            n.mesh = _meshesSet;
            _nearestKept[_nearestNext] = n;
            _nearestNext = (_nearestNext + 1) % _nearestKept.size();
        }
    }
    const dtPolyRef ref = dtPolyRef(n.ref);
    glm::vec3 target = n.at;
    if (!n.found) {
        if (a->_walking) _crowd->resetMoveTarget(a->_crowdIndex);
        a->_walking = false;
        return;
    }
    // Chasers set their destination every frame; a new path search is only worth it once the
    // target has moved by a few percent of the way there (and at least a quarter metre).
    if (!force && a->_walking) {
        const dtCrowdAgent* ag = _crowd->getAgent(a->_crowdIndex);
        const glm::vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
        const float slack = std::max(0.25f, 0.05f * glm::length(target - pos));
        if (ag->targetState != DT_CROWDAGENT_TARGET_FAILED && glm::length(target - a->_requested) < slack) return;
    }
    a->_requested = target;
    a->_walking = _crowd->requestMoveTarget(a->_crowdIndex, ref, &target.x);
}

void NavSystem::Advance(float dt) {
    if (!_crowd || dt <= 0) return;
    // An object moved by code starts again from where it was put (and may now be on the mesh).
    for (NavAgent* a : _agents)
        if (glm::length(a->transform().Position() - a->_placedAt) > 1e-3f) Place(a);
    _crowd->update(dt, nullptr);
    for (NavAgent* a : _agents)
        if (a->_crowdIndex >= 0) WriteBack(a, dt);
}

void NavSystem::WriteBack(NavAgent* a, float dt) {
    const dtCrowdAgent* ag = _crowd->getAgent(a->_crowdIndex);
    if (!ag || !ag->active) return;
    Transform& t = a->transform();
    const glm::vec3 placed(ag->npos[0], ag->npos[1] + a->_baseOffset, ag->npos[2]);
    t.SetPosition(placed);
    // A root object's world position is the one just set, to the bit (its matrix only adds
    // zeros to it); asking for it would work out a matrix the turn below makes stale again.
    a->_placedAt = t.Parent() ? t.Position() : placed;
    const glm::vec3 v(ag->vel[0], 0, ag->vel[2]);
    if (a->_updateRotation && glm::length(v) > 0.1f) {
        // Turn about the vertical toward the walking direction, at most the angular speed.
        const float want = glm::degrees(std::atan2(v.x, v.z));
        const float have = t.EulerAngles().y;
        float diff = std::fmod(want - have + 540.f, 360.f) - 180.f;
        const float maxTurn = a->_angularSpeed * dt;
        diff = std::clamp(diff, -maxTurn, maxTurn);
        t.SetEulerAngles({0, have + diff, 0});
    }
    if (a->_walking && a->_stoppingDistance > 0 && !a->PathPending()) {
        // Brake so as to come to rest at the stopping distance: the speed from which the
        // agent's acceleration stops it in the distance that is left.
        const float left = a->RemainingDistance() - a->_stoppingDistance;
        const float brake = std::sqrt(2.f * a->_acceleration * std::max(0.f, left));
        dtCrowdAgentParams p = ag->params;
        p.maxSpeed = std::min(a->_speed, std::max(brake, 0.05f));
        if (left <= 0.02f) {
            _crowd->resetMoveTarget(a->_crowdIndex);
            a->_walking = false;
            p.maxSpeed = a->_speed;
        }
        if (p.maxSpeed != ag->params.maxSpeed) _crowd->updateAgentParameters(a->_crowdIndex, &p);
    }
}

// ---- debug view ------------------------------------------------------------------------

void NavSystem::EndFrame() {
    if (_rebuildRequested) {
        _rebuildRequested = false;
        Rebuild();
    }
    if (_showMesh || _showPaths) Draw();
}

void NavSystem::Draw() {
    if (_showMesh && _mesh)
        for (auto& poly : _mesh->Polygons()) DebugDraw::AddPolygon(poly, Color{0.2f, 0.6f, 1.f, 0.4f}, true);
    if (_showPaths)
        for (NavAgent* a : _agents) {
            glm::vec3 from = a->transform().Position();
            for (const glm::vec3& c : a->PathCorners()) {
                DebugDraw::AddLine(from, c, Color{1.f, 0.9f, 0.2f, 1.f});
                from = c;
            }
        }
}

}  // namespace sf
