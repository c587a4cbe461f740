#pragma once
// NavMeshBuilder: turns walkable geometry into a Detour navmesh with Recast, tile by tile (tiles
// build in parallel on worker threads). Input triangles carry an area each: walkable ground, or
// obstacle (solid, never walked on).

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sf {

class NavMesh;

/// The agent the mesh is built for and the resolution of the build. Metres and degrees.
struct NavMeshSettings {
    float cellSize = 0.3f;     ///< horizontal voxel size
    float cellHeight = 0.2f;   ///< vertical voxel size
    float agentHeight = 2.0f;  ///< clearance needed above the ground
    float agentRadius = 0.5f;  ///< walls keep this far from the mesh edge
    float agentClimb = 0.4f;   ///< highest step walked up
    float maxSlope = 45.f;     ///< steepest walkable ground
    int tileSize = 128;        ///< cells per tile side
    int threads = 0;           ///< worker threads; 0: one per core (at most 8)
};

struct NavMeshInput {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;          // three per triangle
    std::vector<unsigned char> areas;  // one per triangle: Walkable or Obstacle
    static constexpr unsigned char Obstacle = 0;
    static constexpr unsigned char Walkable = 63;

    /// Appends triangles; those of walkable surfaces flatter than maxSlope become ground.
    void Add(const std::vector<glm::vec3>& verts, const std::vector<int>& idx, bool walkable, float maxSlope);
    bool HasWalkable() const;
};

class NavMeshBuilder {
public:
    /// Builds the navmesh; null when nothing walkable came out (an error line for a failure).
    static std::shared_ptr<NavMesh> Build(const NavMeshInput& input, const NavMeshSettings& settings);
    /// A hash of the geometry and the settings: equal hashes build equal meshes.
    static uint64_t Hash(const NavMeshInput& input, const NavMeshSettings& settings);
};

}  // namespace sf
