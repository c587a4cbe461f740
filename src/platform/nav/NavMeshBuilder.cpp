/*
 * Turns a list of triangles into a tiled Detour navmesh. NavMeshInput gathers the triangles and
 * marks which are ground; Hash gives a key for that input and its settings. Build finds the
 * bounds, cuts them into square tiles and lets several threads run TileBuilder, which takes each
 * tile through Recast's stages to a block of Detour data. The threads share the input read-only
 * and each writes only to the TileJob it took; once they are joined, one thread adds the finished
 * tiles to the mesh.
 */
#include "platform/nav/NavMeshBuilder.h"

#include "platform/log/Log.h"
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace sf {

// idx counts from the start of verts. A triangle is ground when its normal's upward part reaches
// the cosine of maxSlope: at 45 degrees the limit is about 0.707, so a 30 degree slope (0.866)
// passes and a 60 degree one (0.5) does not. Winding matters, since a triangle facing down has a
// negative n.y. Triangles that fail, or have no area, are kept as obstacles.
void NavMeshInput::Add(const std::vector<glm::vec3>& verts, const std::vector<int>& idx, bool walkable, float maxSlope) {
    const int base = int(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    const float cosSlope = std::cos(glm::radians(maxSlope));
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 &a = verts[idx[i]], &b = verts[idx[i + 1]], &c = verts[idx[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        const bool ground = walkable && len > 0 && n.y / len >= cosSlope;
        // Moved to the shared vertex list: with 100 vertices there already, index 3 becomes 103.
        // One area is pushed for each triangle, so areas[t] belongs to indices[t * 3] and the two
        // after it.
        indices.insert(indices.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
        areas.push_back(ground ? Walkable : Obstacle);
    }
}

bool NavMeshInput::HasWalkable() const {
    return std::find(areas.begin(), areas.end(), Walkable) != areas.end();
}

uint64_t NavMeshBuilder::Hash(const NavMeshInput& input, const NavMeshSettings& s) {
    // FNV-1a over the raw bytes: any change of geometry, areas or settings changes the key.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    // tileSize goes in as a float so that the array has no padding bytes to hash. The thread count
    // is left out because it does not affect the tiles.
    const float settings[] = {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentClimb, s.maxSlope, float(s.tileSize)};
    mix(settings, sizeof settings);
    mix(input.vertices.data(), input.vertices.size() * sizeof(glm::vec3));
    mix(input.indices.data(), input.indices.size() * sizeof(int));
    mix(input.areas.data(), input.areas.size());
    return h;
}

namespace {

// One tile's place in the grid and its result. data stays null when the tile has no walkable
// ground or a stage fails; otherwise the block belongs to the job until the mesh takes it.
struct TileJob {
    int x, z;
    unsigned char* data = nullptr;
    int size = 0;
};

// Recast's objects, freed whatever path the build takes.
struct TileScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Recast's free functions accept null, so a build that stopped early needs no special case.
    ~TileScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Holds the settings converted to Recast's cells. Build is const and writes only to its job, so
// threads can share one builder; the input is held by reference and must outlive it.
class TileBuilder {
public:
    TileBuilder(const NavMeshInput& in, const NavMeshSettings& s, const glm::vec3& bmin, const glm::vec3& bmax)
        : _in(in), _s(s), _bmin(bmin), _bmax(bmax) {
        std::memset(&_cfg, 0, sizeof _cfg);
        _cfg.cs = s.cellSize;
        _cfg.ch = s.cellHeight;
        _cfg.walkableSlopeAngle = s.maxSlope;
        // Height and radius round up and climb rounds down, so the mesh never promises more room
        // than the agent needs. With cells 0.25 high, a height of 1.9 gives 8 and a climb of 0.4
        // gives 1; with cells 0.2 wide, a radius of 0.5 gives 3.
        _cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
        _cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
        _cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
        _cfg.maxEdgeLen = int(12.f / s.cellSize);
        _cfg.maxSimplificationError = 1.3f;
        // Both areas count cells: at a cell size of 0.25, 64 cells are 4 square metres and 400
        // cells are 25. Smaller isolated regions are dropped, and regions below the second size
        // are merged into a neighbour where possible.
        _cfg.minRegionArea = 8 * 8;
        _cfg.mergeRegionArea = 20 * 20;
        // Six is the most vertices a Detour polygon can have.
        _cfg.maxVertsPerPoly = 6;
        _cfg.tileSize = s.tileSize;
        // Extra cells around the tile let erosion and regions see the neighbours' geometry, so
        // that edges of adjoining tiles agree. A radius of 3 gives a border of 6, and a tile of 64
        // cells is built 76 wide.
        _cfg.borderSize = _cfg.walkableRadius + 3;
        _cfg.width = _cfg.tileSize + _cfg.borderSize * 2;
        _cfg.height = _cfg.tileSize + _cfg.borderSize * 2;
        _cfg.detailSampleDist = s.cellSize * 6;
        _cfg.detailSampleMaxError = s.cellHeight;
    }

    float TileWorld() const { return _cfg.tileSize * _cfg.cs; }

    void Build(TileJob& job) const {
        rcContext ctx(false);
        rcConfig cfg = _cfg;
        const float tw = TileWorld();
        const float border = cfg.borderSize * cfg.cs;
        // With the bounds starting at 0, tiles 16 wide and a border of 1.5, tile 1 covers 14.5 to
        // 33.5.
        cfg.bmin[0] = _bmin.x + job.x * tw - border;
        cfg.bmin[1] = _bmin.y;
        cfg.bmin[2] = _bmin.z + job.z * tw - border;
        cfg.bmax[0] = _bmin.x + (job.x + 1) * tw + border;
        cfg.bmax[1] = _bmax.y;
        cfg.bmax[2] = _bmin.z + (job.z + 1) * tw + border;

        // The triangles that reach into this tile (with its border).
        std::vector<int> tris;
        std::vector<unsigned char> areas;
        bool anyGround = false;
        for (size_t t = 0; t < _in.areas.size(); ++t) {
            const glm::vec3 &a = _in.vertices[_in.indices[t * 3]], &b = _in.vertices[_in.indices[t * 3 + 1]],
                            &c = _in.vertices[_in.indices[t * 3 + 2]];
            // Compares bounding boxes on the ground plane only; height is not tested because a
            // tile spans the full height of the geometry.
            if (std::max({a.x, b.x, c.x}) < cfg.bmin[0] || std::min({a.x, b.x, c.x}) > cfg.bmax[0] ||
                std::max({a.z, b.z, c.z}) < cfg.bmin[2] || std::min({a.z, b.z, c.z}) > cfg.bmax[2])
                continue;
            tris.insert(tris.end(), {_in.indices[t * 3], _in.indices[t * 3 + 1], _in.indices[t * 3 + 2]});
            areas.push_back(_in.areas[t]);
            anyGround |= _in.areas[t] == NavMeshInput::Walkable;
        }
        // Obstacles alone make no mesh, so the costly stages are skipped.
        if (!anyGround) return;

        TileScratch m;
        m.solid = rcAllocHeightfield();
        if (!m.solid || !rcCreateHeightfield(&ctx, *m.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return;
        if (!rcRasterizeTriangles(&ctx, &_in.vertices[0].x, int(_in.vertices.size()), tris.data(), areas.data(),
                                  int(areas.size()), *m.solid, cfg.walkableClimb))
            return;
        // The order matters: this first makes low steps such as kerbs walkable, then the ledge
        // filter may take back spans beside a drop, and the last removes those without headroom.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *m.solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *m.solid);
        m.chf = rcAllocCompactHeightfield();
        if (!m.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.solid, *m.chf)) return;
        // Pulls the walkable area in by the agent's radius, so later path queries can treat the
        // agent as a point.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *m.chf)) return;
        // rcBuildRegions grows its regions from this distance field, so it has to come first.
        if (!rcBuildDistanceField(&ctx, *m.chf)) return;
        if (!rcBuildRegions(&ctx, *m.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return;
        m.cset = rcAllocContourSet();
        if (!m.cset || !rcBuildContours(&ctx, *m.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *m.cset)) return;
        // Erosion and the minimum region size can leave nothing of the ground.
        if (m.cset->nconts == 0) return;
        m.pmesh = rcAllocPolyMesh();
        if (!m.pmesh || !rcBuildPolyMesh(&ctx, *m.cset, cfg.maxVertsPerPoly, *m.pmesh)) return;
        m.dmesh = rcAllocPolyMeshDetail();
        if (!m.dmesh || !rcBuildPolyMeshDetail(&ctx, *m.pmesh, *m.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *m.dmesh))
            return;
        if (m.pmesh->npolys == 0) return;
        // Every walkable polygon passes Detour's default query filter.
        for (int i = 0; i < m.pmesh->npolys; ++i) m.pmesh->flags[i] = m.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

        dtNavMeshCreateParams p;
        std::memset(&p, 0, sizeof p);
        p.verts = m.pmesh->verts;
        p.vertCount = m.pmesh->nverts;
        p.polys = m.pmesh->polys;
        p.polyAreas = m.pmesh->areas;
        p.polyFlags = m.pmesh->flags;
        p.polyCount = m.pmesh->npolys;
        p.nvp = m.pmesh->nvp;
        p.detailMeshes = m.dmesh->meshes;
        p.detailVerts = m.dmesh->verts;
        p.detailVertsCount = m.dmesh->nverts;
        p.detailTris = m.dmesh->tris;
        p.detailTriCount = m.dmesh->ntris;
        // These three are in world units, while the polygon vertices are in cells and are scaled
        // by cs and ch from bmin.
        p.walkableHeight = _s.agentHeight;
        p.walkableRadius = _s.agentRadius;
        p.walkableClimb = _s.agentClimb;
        p.tileX = job.x;
        // Detour's tile y runs along the world's z axis.
        p.tileY = job.z;
        p.tileLayer = 0;
        // Recast has already taken the border off these bounds, so they are the tile's own.
        rcVcopy(p.bmin, m.pmesh->bmin);
        rcVcopy(p.bmax, m.pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        if (!dtCreateNavMeshData(&p, &job.data, &job.size)) {
            job.data = nullptr;
            job.size = 0;
        }
    }

private:
    const NavMeshInput& _in;
    NavMeshSettings _s;
    glm::vec3 _bmin, _bmax;
    rcConfig _cfg;
};

// The smallest power of two not below v: 35 gives 64, for which Log2 gives 6.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) ++r;
    return r;
}

}  // namespace

// Null when there is no ground, the bounds or tile size are unusable, the tiles are too many,
// Detour cannot set up the mesh or no tile could be added.
std::shared_ptr<NavMesh> NavMeshBuilder::Build(const NavMeshInput& input, const NavMeshSettings& settings) {
    if (!input.HasWalkable()) return nullptr;
    glm::vec3 bmin(std::numeric_limits<float>::max()), bmax(-std::numeric_limits<float>::max());
    for (auto& v : input.vertices) {
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    bmax.y += settings.agentHeight;  // room above the highest ground
    TileBuilder builder(input, settings, bmin, bmax);
    const float tw = builder.TileWorld();
    // An infinite bound makes the sum infinite or NaN, so one test covers all six values. The tile
    // width is tested here because it is divided by next.
    if (!std::isfinite(bmin.x + bmin.y + bmin.z + bmax.x + bmax.y + bmax.z) || !(tw > 0)) {
        Log::Error("NavMeshBuilder: the geometry has no finite bounds (an object at NaN or infinity?)");
        return nullptr;
    }
    // Detour's 32-bit polygon references leave 14 bits for tiles at most.
    const double spanX = std::ceil((bmax.x - bmin.x) / tw), spanZ = std::ceil((bmax.z - bmin.z) / tw);
    // Compared as doubles, before the casts to int, because a far-off object can give counts
    // beyond int's range. The limit is 16384 tiles: 128 x 128 just fits.
    if (spanX * spanZ > double(1 << 14)) {
        Log::Errorf("NavMeshBuilder: {} x {} tiles are too many; use a larger tile size", spanX, spanZ);
        return nullptr;
    }
    // Geometry with no extent along an axis gives a span of 0 but still needs one tile.
    const int tilesX = std::max(1, int(spanX));
    const int tilesZ = std::max(1, int(spanZ));
    const int tileBits = Log2(NextPow2(tilesX * tilesZ));

    std::vector<TileJob> jobs;
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) jobs.push_back({x, z});
    // hardware_concurrency may return 0 when it cannot tell, hence the lower bound of 1.
    int threads = settings.threads > 0 ? settings.threads : int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    threads = std::min<int>(threads, int(jobs.size()));
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to one worker, and jobs is not resized meanwhile, so
        // no lock is needed.
        for (size_t i = next++; i < jobs.size(); i = next++) builder.Build(jobs[i]);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works as well.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof params);
    // The origin and tile size must be the ones TileBuilder placed its tiles by, or Detour would
    // look for them in the wrong cells.
    params.orig[0] = bmin.x;
    params.orig[1] = bmin.y;
    params.orig[2] = bmin.z;
    params.tileWidth = tw;
    params.tileHeight = tw;
    params.maxTiles = 1 << tileBits;
    // Tiles and polygons share 22 bits of a reference: 35 tiles take 6 bits, leaving 16 for 65536
    // polygons a tile; at 14 tile bits, 256 remain.
    params.maxPolys = 1 << (22 - tileBits);
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        // No mesh has taken the tile data yet, so it is freed here.
        for (auto& j : jobs) dtFree(j.data);
        dtFreeNavMesh(mesh);
        Log::Error("NavMeshBuilder: Detour could not set up the navmesh");
        return nullptr;
    }
    int added = 0;
    for (auto& j : jobs) {
        if (!j.data) continue;
        // The mesh owns the data only once addTile succeeds. A refused tile is freed and left out,
        // and the others still make a mesh.
        if (dtStatusFailed(mesh->addTile(j.data, j.size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(j.data);
        else ++added;
    }
    if (added == 0) {
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    return std::make_shared<NavMesh>(mesh, bmin, bmax);
}

}  // namespace sf
