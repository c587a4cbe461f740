/*
 * Owns a Detour navmesh, counts and outlines its polygons, and stores it in a binary file. The
 * file is a FileHeader followed, for each tile, by a 32-bit size and the tile's raw data. Load
 * takes a file only when its hash equals the one asked for, checks the sizes before it allocates,
 * and rebuilds the mesh by adding the tiles one at a time.
 */
#include "platform/nav/NavMesh.h"

#include "platform/log/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace sf {

NavMesh::NavMesh(dtNavMesh* mesh, const glm::vec3& boundsMin, const glm::vec3& boundsMax)
    : _mesh(mesh), _min(boundsMin), _max(boundsMax) {}

NavMesh::~NavMesh() { dtFreeNavMesh(_mesh); }

int NavMesh::TileCount() const {
    int n = 0;
    // Read through a const pointer because Detour's non-const getTile is private. A slot without a
    // header holds no tile.
    const dtNavMesh* m = _mesh;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
    return n;
}

int NavMesh::PolygonCount() const {
    int n = 0;
    const dtNavMesh* m = _mesh;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

std::vector<std::vector<glm::vec3>> NavMesh::Polygons() const {
    std::vector<std::vector<glm::vec3>> out;
    const dtNavMesh* m = _mesh;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (!t || !t->header) continue;
        for (int p = 0; p < t->header->polyCount; ++p) {
            const dtPoly& poly = t->polys[p];
            // Off-mesh connections are polygons too, but have no outline; PolygonCount does count
            // them.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            std::vector<glm::vec3> outline;
            for (int v = 0; v < poly.vertCount; ++v) {
                // verts holds x, y, z in a row, so vertex 4 starts at float 12.
                const float* q = &t->verts[poly.verts[v] * 3];
                outline.emplace_back(q[0], q[1], q[2]);
            }
            out.push_back(std::move(outline));
        }
    }
    return out;
}

namespace {
constexpr uint32_t kMagic = 0x4e415653;  // "NAVS"
constexpr uint32_t kVersion = 1;
// Goes to disk as raw memory: a change to these fields or their order changes the format and needs
// a new kVersion, so that Load refuses older files.
struct FileHeader {
    uint32_t magic, version;
    uint64_t hash;
    dtNavMeshParams params;
    float bounds[6];
    int32_t tiles;
};
}  // namespace

bool NavMesh::Save(const std::string& path, uint64_t hash) const {
    // Written beside, then renamed: a crash never leaves a half file under the real name.
    const std::string tmp = path + ".tmp";
    {
        // The enclosing block closes the stream, which writes out its buffer, before the file is
        // renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        FileHeader h{};
        h.magic = kMagic;
        h.version = kVersion;
        h.hash = hash;
        h.params = *_mesh->getParams();
        const float b[6] = {_min.x, _min.y, _min.z, _max.x, _max.y, _max.z};
        std::memcpy(h.bounds, b, sizeof b);
        h.tiles = TileCount();
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        const dtNavMesh* m = _mesh;
        for (int i = 0; i < m->getMaxTiles(); ++i) {
            const dtMeshTile* t = m->getTile(i);
            if (!t || !t->header || !t->dataSize) continue;
            const int32_t size = t->dataSize;
            out.write(reinterpret_cast<const char*>(&size), sizeof size);
            out.write(reinterpret_cast<const char*>(t->data), size);
        }
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

std::unique_ptr<NavMesh> NavMesh::Load(const std::string& path, uint64_t hash) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    FileHeader h{};
    // A short file sets the stream's fail bit, which is tested first below. The tile sizes are
    // tested as !(x > 0) because that refuses NaN as well.
    in.read(reinterpret_cast<char*>(&h), sizeof h);
    // Anything implausible is refused before Detour allocates for it.
    if (!in || h.magic != kMagic || h.version != kVersion || h.hash != hash || h.params.maxTiles <= 0 ||
        h.params.maxTiles > (1 << 14) || h.params.maxPolys <= 0 || h.tiles <= 0 || h.tiles > h.params.maxTiles ||
        !(h.params.tileWidth > 0) || !(h.params.tileHeight > 0))
        return nullptr;
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&h.params))) {
        // Detour's free function accepts null, so both failures share this path.
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    // From here result owns the mesh, so an early return below frees it with the tiles added so
    // far.
    auto result = std::make_unique<NavMesh>(mesh, glm::vec3(h.bounds[0], h.bounds[1], h.bounds[2]),
                                            glm::vec3(h.bounds[3], h.bounds[4], h.bounds[5]));
    for (int i = 0; i < h.tiles; ++i) {
        int32_t size = 0;
        in.read(reinterpret_cast<char*>(&size), sizeof size);
        // At most 64 MiB a tile (64 << 20 = 67108864 bytes), so a garbled size cannot ask for a
        // huge buffer.
        if (!in || size <= 0 || size > (64 << 20)) return nullptr;
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        in.read(reinterpret_cast<char*>(data), size);
        // Detour checks the tile's own magic and version; anything else is refused with the file.
        if (!in || dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // DT_TILE_FREE_DATA gives the buffer to the mesh only when addTile succeeds; here it
            // still has to be freed by hand.
            dtFree(data);
            Log::Warningf("NavMesh: {} is damaged; it will be built again", path);
            return nullptr;
        }
    }
    return result;
}

}  // namespace sf
