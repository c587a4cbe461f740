#pragma once
// NavSystem: the engine service for navigation. When a scene finishes loading (single or
// additive) it builds the navmesh of everything loaded from the static solid colliders —
// those marked walkable are ground, the rest obstacles — or takes it from the cache, where
// meshes are kept by a hash of their geometry and build settings (in memory for the run, and
// on disk when a cache directory is set). It runs the Detour crowd that NavAgents belong to and
// advances it in frame step 6.

#include "platform/engine/EngineSystem.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;

namespace sf {

class NavAgent;
class NavMesh;

class NavSystem : public EngineSystem {
public:
    NavSystem();
    ~NavSystem() override;
    static NavSystem* Instance();

    int Order() const override { return 10; }
    void Advance(float dt) override;
    void EndFrame() override;
    void SceneLoaded(Scene& scene, LoadMode mode) override;

    /// Builds (or fetches) the mesh of the static colliders of every loaded scene now.
    void Rebuild();
    /// Rebuilds at the end of this frame: a static collider moved for good (an opened gate)
    /// and the agents' paths must know. Several requests in a frame build once.
    void RequestRebuild() { _rebuildRequested = true; }
    /// The walking route from one point to another over the mesh, as the corners of a
    /// straight path (the first is the start, the last the end reached). `complete` is false
    /// when the end cannot be reached and the path stops at the nearest point to it, and when
    /// the end lies more than a metre across or 1.5 m up or down from the mesh. False when
    /// either point is too far from the mesh.
    bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners, bool& complete) const;
    /// True when the mesh holds a straight walkable line from one point to another (seen from
    /// above: no edge of the mesh, no hole crosses it). False when it is cut, or when `from` is
    /// off the mesh.
    bool Raycast(const glm::vec3& from, const glm::vec3& to) const;
    /// The current mesh; null when the loaded scenes have no walkable ground.
    const NavMesh* Mesh() const { return _mesh.get(); }
    bool LastBuildFromCache() const { return _fromCache; }
    /// Detour's crowd; null without a mesh.
    dtCrowd* Crowd() const { return _crowd; }

    /// The point of the mesh nearest to p within the box of half extents; false if none.
    bool SamplePosition(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& onMesh) const;

    static NavMeshSettings& Settings();
    /// Where built meshes are kept across runs (empty: memory only).
    static void SetCacheDirectory(const std::string& dir);
    /// Where the build puts the meshes of the shipped scenes, read only and looked in before the
    /// cache directory; a file is taken only if it was built from the same geometry and settings.
    static void SetShippedDirectories(std::vector<std::string> dirs);
    /// Drops the meshes kept in memory (tests, tools).
    static void ClearMemoryCache();

    void Register(NavAgent* a);
    void Unregister(NavAgent* a);

private:
    void SetMesh(std::shared_ptr<NavMesh> mesh);
    void Place(NavAgent* a);
    void Remove(NavAgent* a);
    /// Replaces a full crowd by one twice its size; false at the most agents allowed.
    bool GrowCrowd();
    /// Asks the crowd for a path to the agent's destination (unless it hardly moved, or forced).
    void Retarget(NavAgent* a, bool force = false);
    void WriteBack(NavAgent* a, float dt);
    void Draw();
    friend class NavAgent;

    std::shared_ptr<NavMesh> _mesh;
    dtCrowd* _crowd = nullptr;
    int _crowdCapacity = 0;  // how many agents the crowd has room for
    dtNavMeshQuery* _query = nullptr;
    std::vector<NavAgent*> _agents;
    bool _fromCache = false;
    uint64_t _meshesSet = 0;  // counts SetMesh calls: what an agent's kept mesh point was found on
    // The points on the mesh found last for destinations, whoever asked (mesh 0: none yet).
    std::array<NavAgent::Nearest, 8> _nearestKept{};
    size_t _nearestNext = 0;
    bool _rebuildRequested = false;
    bool& _showMesh;
    bool& _showPaths;
};

}  // namespace sf
