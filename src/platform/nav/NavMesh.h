#pragma once
// NavMesh: a built Detour navmesh (tiles of convex polygons over the walkable ground) with its
// bounds. Shared: one scene's mesh serves every load of that scene while it is cached.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace sf {

class NavMesh {
public:
    /// Takes ownership of a Detour mesh.
    NavMesh(dtNavMesh* mesh, const glm::vec3& boundsMin, const glm::vec3& boundsMax);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    dtNavMesh* Detour() const { return _mesh; }
    glm::vec3 BoundsMin() const { return _min; }
    glm::vec3 BoundsMax() const { return _max; }
    int TileCount() const;
    int PolygonCount() const;
    /// Every polygon's outline, world space (debug views).
    std::vector<std::vector<glm::vec3>> Polygons() const;

    /// Writes the tiles to a file / reads them back; false (and nothing written or read) on an error.
    bool Save(const std::string& path, uint64_t hash) const;
    static std::unique_ptr<NavMesh> Load(const std::string& path, uint64_t hash);

private:
    dtNavMesh* _mesh;
    glm::vec3 _min, _max;
};

}  // namespace sf
