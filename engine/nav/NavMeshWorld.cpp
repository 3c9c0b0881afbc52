/*
 * Bakes a scene's colliders into a tiled navigation mesh with Recast, cuts holes for moving
 * obstacles through Detour's tile cache, and walks agents over the result with Detour's crowd.
 * Bake builds in a fixed order: tile cache, mesh and query, layers, mesh tiles, crowd, first
 * carving. Update then runs each frame: obstacles queue their changes, a few tiles are rebuilt,
 * agents are synchronised with their transforms, the crowd takes fixed steps, and Present writes
 * blended positions back. Components hold only slots and references into these structures, so
 * whatever frees or replaces a structure must reset them.
 */
#include "engine/nav/NavMeshWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/AssetCache.h"
#include "engine/core/Log.h"
#include "engine/core/Parallel.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Removes `item` from a list that keeps each entry's index in the entry (slotOf), in O(1): the
// last entry takes its place.
template <class T, class SlotOf>
void SwapRemoveSlot(std::vector<T*>& list, T* item, SlotOf slotOf) {
  // The item must be in the list: a slot of -1 would turn into a huge index here.
  const auto slot = static_cast<std::size_t>(slotOf(item));
  // Removing A from [A, B, C] moves C to slot 0 and leaves [C, B]. The last entry needs no move.
  if (slot + 1 != list.size()) {
    list[slot] = list.back();
    slotOf(list[slot]) = static_cast<int>(slot);
  }
  list.pop_back();
  // Done last, so that it holds for an item that was itself at the end of the list.
  slotOf(item) = -1;
}

constexpr int kMaxLayers = 8;            // walkable layers per tile column (floors above each other)
constexpr int kMaxTiles = 2048;          // tiles times layers must fit the mesh's 14 tile bits
constexpr int kTileUpdatesPerFrame = 8;  // the tile cache rebuilds one tile per update call
// The crowd steps at a fixed rate, half a 60 Hz frame rate: steering a crowd is the costliest part of
// a frame, and every frame shows agents blended between the last two steps. A fixed step also keeps
// a long frame from scattering the crowd; a stall longer than a few steps is not replayed.
constexpr float kCrowdTick = 1.f / 30.f;
// Four steps cover about 0.133 s of game time in one frame.
constexpr int kMaxTicksPerFrame = 4;
constexpr unsigned short kWalkFlag = 1;
// Closer than this to the path's end, an agent counts as being there and the headway watch leaves
// it alone.
constexpr float kArrived = 0.1f;
constexpr float kStuckTime = 1.f;         // seconds without headway before a new path is planned
constexpr float kRetryTime = 1.f;         // a failed or partial path is tried again this often
constexpr float kPushThroughTime = 1.5f;  // seconds a held-up agent stops giving way
// Neighbours and walls are looked for this many radii around an agent: about 0.7 s ahead at full
// speed, a third of the usual reach, and the crowd's largest cost.
constexpr float kQueryRangeRadii = 6.f;
// Below this horizontal speed an agent keeps its facing, since the direction of a tiny velocity is
// mostly noise.
constexpr float kRotationEpsilon = 0.05f;
constexpr float kStillDistance = 2e-3f;  // per frame
constexpr float kStillTurn = 2e-3f;      // radians per frame

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Smears the highest set bit of v - 1 downwards and adds one: 800 gives 1024, and 1024 stays 1024
// because of the decrement. Zero wraps round and gives 0.
unsigned int NextPow2(unsigned int v) {
  v--;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return v + 1;
}

// Rounds down: 1024 gives 10, 1500 gives 10 as well, and 0 gives 0.
unsigned int Log2(unsigned int v) {
  unsigned int r = 0;
  while (v >>= 1) ++r;
  return r;
}

// The package ships no compressor; tiles are small, so they are kept as they are.
struct CopyCompressor final : dtTileCacheCompressor {
  // Copying never grows the data, so the input size is a sufficient bound for the output buffer.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Polygons need a flag to pass the query filter.
struct MeshProcess final : dtTileCacheMeshProcess {
  // The default query filter skips polygons whose flags are 0. Without this step every polygon
  // would stay at 0 and all searches would come back empty.
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i)
      polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkFlag : 0;
  }
};

// The outline of a blocking volume seen from above, with its height range.
struct Footprint {
  std::vector<float> verts;  // x, y, z per corner
  float hmin, hmax;
};

// Convex hull of points in the XZ plane.
std::vector<glm::vec2> Hull(std::vector<glm::vec2> p) {
  // Monotone chain: with the points sorted by x and then y, one pass builds the lower side and a
  // second pass, backwards, the upper side. Needs at least one point.
  std::sort(p.begin(), p.end(),
            [](const glm::vec2& a, const glm::vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  // Positive for a left turn from o over a to b. The loops drop the middle point at zero or less,
  // which removes collinear points and duplicates: the eight corners of an upright box fall on
  // four spots in pairs and come out as four.
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> h(p.size() * 2);
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // t keeps the backward pass from popping points of the finished lower side.
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The backward pass ends on the starting point again, so the last entry is cut off.
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

// Triangles of the baked volumes, world space.
struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<Footprint> solids;
  glm::vec3 lo{1e30f}, hi{-1e30f};
  bool walkable = false;

  // Adds the box's twelve triangles, marking those that can be walked on, and for a blocking box
  // also its footprint. `half` holds half sizes and `slopeDeg` the steepest walkable slope.
  void AddBox(const glm::vec3& c, const glm::quat& q, const glm::vec3& half, bool ground, float slopeDeg) {
    const int base = static_cast<int>(verts.size() / 3);
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of the index choose the side in x, y and z, so corners 2, 3, 6 and 7 form
      // the top of an unrotated box. The face table below relies on this numbering.
      const glm::vec3 s((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
      corner[i] = c + q * (s * half);
      verts.insert(verts.end(), {corner[i].x, corner[i].y, corner[i].z});
      lo = glm::min(lo, corner[i]);
      hi = glm::max(hi, corner[i]);
    }
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // A face is walkable when the y of its unit normal exceeds this cosine: a level top has 1 and
    // passes a 45 degree limit of 0.707, while a side has 0 and fails.
    const float upCos = std::cos(glm::radians(slopeDeg));
    for (const auto& f : faces) {
      for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
        int a = t[0], b = t[1], d = t[2];
        glm::vec3 n = glm::cross(corner[b] - corner[a], corner[d] - corner[a]);
        const glm::vec3 mid = (corner[a] + corner[b] + corner[d]) / 3.f;
        // The normal has to point away from the box centre. Otherwise an underside could pass for
        // a top, depending on the order of its corners in the table.
        if (glm::dot(n, mid - c) < 0) {
          std::swap(b, d);
          n = -n;
        }
        tris.insert(tris.end(), {base + a, base + b, base + d});
        // A box flattened to zero size along an axis has triangles without area; their length of 0
        // keeps them out of the division.
        const float len = glm::length(n);
        const bool up = len > 0 && n.y / len > upCos;
        areas.push_back(ground && up ? RC_WALKABLE_AREA : RC_NULL_AREA);
        if (ground && up) walkable = true;
      }
    }
    if (ground) return;
    // Recast sees only surfaces: the floor under a blocking box taller than an agent would stay
    // walkable. Its footprint is cleared instead.
    std::vector<glm::vec2> flat;
    float bottom = 1e30f, top = -1e30f;
    for (const glm::vec3& p : corner) {
      flat.emplace_back(p.x, p.z);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
    }
    Footprint f;
    for (const glm::vec2& p : Hull(flat)) f.verts.insert(f.verts.end(), {p.x, bottom, p.y});
    f.hmin = bottom;
    f.hmax = top;
    // Three corners of three floats each are the least that encloses an area; a box seen as a line
    // or a point adds no footprint.
    if (f.verts.size() >= 9) solids.push_back(std::move(f));
  }
};

}  // namespace

// The tile cache keeps pointers to these three, so they must stay alive until it has been freed.
struct NavMeshWorld::Detour {
  CopyCompressor compressor;
  MeshProcess process;
  dtTileCacheAlloc alloc;
};

NavMeshWorld::NavMeshWorld(Scene& scene) : scene_(scene), dt_(std::make_unique<Detour>()) {}

NavMeshWorld::~NavMeshWorld() {
  // Components can outlive the world, so their pointers and slots are reset here; a later
  // RemoveAgent or RemoveObstacle call needs its world to exist.
  for (NavMeshAgent* a : agents_) {
    a->world_ = nullptr;
    a->index_ = -1;
    a->slot_ = -1;
  }
  for (NavMeshObstacle* o : obstacles_) {
    o->world_ = nullptr;
    o->ref_ = 0;
    o->slot_ = -1;
  }
  agents_.clear();
  obstacles_.clear();
  // Runs in the destructor's body, while dt_ still exists for the tile cache to use.
  Clear();
}

void NavMeshWorld::OnSceneLoaded() { Bake(); }
void NavMeshWorld::OnSceneUnloaded() { Clear(); }

// Frees everything baked but keeps agents and obstacles registered, so the next Bake picks them up
// again. Users go before what they use: the crowd and the query refer to the mesh. The free
// functions accept null, so calling this on a half-built or empty world is fine.
void NavMeshWorld::Clear() {
  for (NavMeshAgent* a : agents_) a->index_ = -1;
  for (NavMeshObstacle* o : obstacles_) {
    o->ref_ = 0;
    // Makes the obstacle carve at once after the next bake instead of waiting to be still.
    o->fresh_ = true;
  }
  // These references belong to the tile cache freed below and mean nothing to a new one.
  removals_.clear();
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  crowdCapacity_ = 0;
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  dtFreeTileCache(tileCache_);
  tileCache_ = nullptr;
  dtFreeNavMesh(navMesh_);
  navMesh_ = nullptr;
}

// ---- baking ----

bool NavMeshWorld::Bake() {
  // Any failure from here on leaves the world without a mesh, and the old one is not kept either.
  Clear();
  const NavMeshSettings& s = settings;
  Geometry geo;
  int sources = 0;
  for (NavMeshSource* src : scene_.FindObjectsOfType<NavMeshSource>()) {
    if (!src->enabled()) continue;
    ++sources;
    for (Collider* c : src->gameObject()->GetComponentsInChildren<Collider>()) {
      // WorldShape and bounds are read once, at bake time; moving a collider afterwards does not
      // change the mesh.
      if (!c->isActiveAndEnabled() || c->isTrigger || c->IsController()) continue;
      const Transform* t = c->transform();
      const ColliderShape shape = c->WorldShape(t->lossyScale());
      if (shape.kind == ColliderShape::Box) {
        geo.AddBox(t->TransformPoint(c->center), t->rotation(), shape.dims, src->walkable, s.agentMaxSlope);
      } else {
        // Shapes other than boxes are baked as their unrotated world bounds, so they may block
        // more than their outline, and a walkable one gets a level top.
        const Bounds b = c->bounds();
        geo.AddBox(b.center, glm::quat(1, 0, 0, 0), b.extents, src->walkable, s.agentMaxSlope);
      }
    }
  }
  if (!geo.walkable) {
    // A scene without any enabled source is taken as not wanting a mesh and fails silently.
    if (sources > 0) Log::Warning("NavMesh: nothing walkable to bake (mark the floor's NavMeshSource walkable)");
    return false;
  }
  // A layer's side (tile plus borders) is stored in a byte.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 8 || s.tileSize > 200 || !(s.agentRadius >= 0) ||
      !(s.agentHeight > 0) || s.agentRadius / s.cellSize > 20.f) {
    // The conditions are written as !(x > 0) so that NaN is refused along with zero and negative
    // values.
    Log::Error("NavMesh: bad bake settings");
    return false;
  }

  // Only the height range gets a margin. X and Z start exactly at the lowest corner, which is the
  // origin of the tile grid.
  float bmin[3] = {geo.lo.x, geo.lo.y - s.agentClimb, geo.lo.z};
  float bmax[3] = {geo.hi.x, geo.hi.y + s.agentHeight, geo.hi.z};
  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
  const int ts = s.tileSize;
  // Rounds up: 100 cells in tiles of 48 make (100 + 47) / 48 = 3 tiles, the last one partly empty.
  const int tw = (gw + ts - 1) / ts;
  const int th = (gh + ts - 1) / ts;
  // Multiplied in 64 bits, so that a huge area cannot overflow and slip under the limit.
  if (static_cast<long long>(tw) * th > kMaxTiles) {
    Log::Error("NavMesh: the area to bake is too large for its cell size");
    return false;
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so that cells never promise more room than
  // an agent has. With cells 0.2 high, a height of 1.9 takes 10 cells and a climb of 0.5 only 2;
  // with cells 0.3 wide, a radius of 0.4 takes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = ts;
  // Each tile is built with a rim of its neighbours' ground, so that erosion gives matching edges
  // on both sides. The settings check limits the radius to 20 cells, so a side is at most 200 + 2
  // * 23 = 246 and fits a byte.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);

  dtTileCacheParams tcp{};
  rcVcopy(tcp.orig, bmin);
  tcp.cs = cfg.cs;
  tcp.ch = cfg.ch;
  tcp.width = ts;
  tcp.height = ts;
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.agentClimb;
  tcp.maxSimplificationError = cfg.maxSimplificationError;
  tcp.maxTiles = tw * th * kMaxLayers;
  // An obstacle reference has 16 bits for the index, hence the upper limit.
  tcp.maxObstacles = std::clamp(s.maxObstacles, 1, 65535);

  tileCache_ = dtAllocTileCache();
  if (!tileCache_ || dtStatusFailed(tileCache_->init(&tcp, &dt_->alloc, &dt_->compressor, &dt_->process))) {
    Log::Error("NavMesh: the tile cache could not be set up");
    Clear();
    return false;
  }
  // Tile and polygon numbers share 22 bits of a 32-bit reference. For 100 tiles, 800 layers round
  // up to 1024, which takes 10 bits and leaves 12, or 4096 polygons per tile. At the limit, 2048 *
  // 8 = 16384 takes 14 bits and leaves 256 polygons.
  const unsigned int tiles = NextPow2(static_cast<unsigned int>(tw * th * kMaxLayers));
  const unsigned int tileBits = std::min(Log2(tiles), 14u);
  dtNavMeshParams nmp{};
  rcVcopy(nmp.orig, bmin);
  nmp.tileWidth = ts * cfg.cs;
  nmp.tileHeight = ts * cfg.cs;
  nmp.maxTiles = static_cast<int>(1u << tileBits);
  nmp.maxPolys = static_cast<int>(1u << (22 - tileBits));
  navMesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  if (!navMesh_ || dtStatusFailed(navMesh_->init(&nmp)) || !query_ || dtStatusFailed(query_->init(navMesh_, 2048))) {
    Log::Error("NavMesh: the mesh could not be set up");
    Clear();
    return false;
  }

  // The tiles' layers follow from the geometry and the settings alone, so a scene whose sources did
  // not move since the last run takes them from the asset cache.
  uint64_t key = AssetCache::ProgramKey();
  // Each call continues from the previous hash, so the order of the calls is part of the key.
  key = AssetCache::Hash(geo.verts.data(), geo.verts.size() * sizeof(float), key);
  key = AssetCache::Hash(geo.tris.data(), geo.tris.size() * sizeof(int), key);
  key = AssetCache::Hash(geo.areas.data(), geo.areas.size(), key);
  for (const Footprint& f : geo.solids) {
    key = AssetCache::Hash(f.verts.data(), f.verts.size() * sizeof(float), key);
    // The corners carry only the bottom height, so the top has to be hashed on its own.
    const float h[2] = {f.hmin, f.hmax};
    key = AssetCache::Hash(h, sizeof h, key);
  }
  // Any setting that changes the layers belongs in this list, or a stale entry would be used after
  // an edit. agentCapacity and maxObstacles are left out because the layers do not depend on them.
  const float params[] = {s.agentRadius, s.agentHeight, s.agentClimb,     s.agentMaxSlope,
                          s.cellSize,    s.cellHeight,  float(s.tileSize)};
  key = AssetCache::Hash(params, sizeof params, key);
  std::vector<uint8_t> layers;  // per layer: size (4 bytes), then the tile cache's data
  bool fromCache = false;
  if (auto cached = AssetCache::Get("navmesh", key)) {
    fromCache = true;
    for (std::size_t at = 0; at < cached->size();) {
      uint32_t size = 0;
      if (cached->size() - at < 4) break;
      std::memcpy(&size, cached->data() + at, 4);
      at += 4;
      // A size of zero or one that runs past the end makes the whole entry unusable.
      if (size == 0 || size > cached->size() - at) {
        fromCache = false;
        break;
      }
      // The tile cache frees the tile data itself, so it needs a dtAlloc block of its own rather
      // than a pointer into `cached`. When addTile fails, the block still belongs to this code.
      auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
      std::memcpy(data, cached->data() + at, size);
      at += size;
      if (dtStatusFailed(tileCache_->addTile(data, static_cast<int>(size), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
        dtFree(data);
        fromCache = false;
        break;
      }
    }
    if (!fromCache) {  // unusable after all: start the tile cache over and bake
      // Some tiles may already have been added; baking into the same tile cache would collide with
      // them.
      dtFreeTileCache(tileCache_);
      tileCache_ = dtAllocTileCache();
      if (!tileCache_ || dtStatusFailed(tileCache_->init(&tcp, &dt_->alloc, &dt_->compressor, &dt_->process))) {
        Log::Error("NavMesh: the tile cache could not be set up");
        Clear();
        return false;
      }
    }
  }

  const int nverts = static_cast<int>(geo.verts.size() / 3);
  const int ntris = static_cast<int>(geo.areas.size());
  // A tile's layers depend on the geometry alone, so tiles are baked side by side; they join the
  // tile cache afterwards in the order one thread would have added them.
  struct TileLayers {
    bool ok = false;
    std::vector<std::pair<unsigned char*, int>> layers;  // dtAlloc'ed data, size
  };
  // Runs on several threads at once: it only reads the geometry, the settings and the stateless
  // compressor, and writes to nothing shared but its own `out`.
  auto bakeTile = [&](int tx, int ty, TileLayers& out) {
    rcContext ctx(false);
    rcConfig tcfg = cfg;
    const float tcs = ts * cfg.cs;
    // With 48 cells of 0.25 and a border of 5, tile 1 spans 12 to 24 and is rasterised from 10.75
    // to 25.25. The heights stay those of the whole area.
    tcfg.bmin[0] = cfg.bmin[0] + tx * tcs - cfg.borderSize * cfg.cs;
    tcfg.bmin[2] = cfg.bmin[2] + ty * tcs - cfg.borderSize * cfg.cs;
    tcfg.bmax[0] = cfg.bmin[0] + (tx + 1) * tcs + cfg.borderSize * cfg.cs;
    tcfg.bmax[2] = cfg.bmin[2] + (ty + 1) * tcs + cfg.borderSize * cfg.cs;
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    bool ok = hf && chf && lset &&
              rcCreateHeightfield(&ctx, *hf, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch) &&
              rcRasterizeTriangles(&ctx, geo.verts.data(), nverts, geo.tris.data(), geo.areas.data(), ntris, *hf,
                                   tcfg.walkableClimb);
    if (ok) {
      // The first filter can make spans walkable and the next two only take that away, so they
      // must come after it.
      rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *hf);
      rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *hf);
      rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *hf);
      ok = rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *hf, *chf);
      // Before the erosion, so that agents keep their radius away from these too.
      for (const Footprint& f : geo.solids)
        if (ok)
          rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3), f.hmin - s.agentClimb,
                               f.hmax, RC_NULL_AREA, *chf);
      // Erosion shrinks the walkable area by the radius, which lets the queries treat an agent as
      // a point.
      ok = ok && rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf) &&
           rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset);
    }
    // Testing `ok` first also keeps a missing layer set from being read. Layers beyond kMaxLayers
    // are dropped.
    for (int i = 0; ok && i < std::min(lset->nlayers, kMaxLayers); ++i) {
      const rcHeightfieldLayer& layer = lset->layers[i];
      dtTileCacheLayerHeader header{};
      header.magic = DT_TILECACHE_MAGIC;
      header.version = DT_TILECACHE_VERSION;
      header.tx = tx;
      header.ty = ty;
      header.tlayer = i;
      dtVcopy(header.bmin, layer.bmin);
      dtVcopy(header.bmax, layer.bmax);
      header.width = static_cast<unsigned char>(layer.width);
      header.height = static_cast<unsigned char>(layer.height);
      header.minx = static_cast<unsigned char>(layer.minx);
      header.maxx = static_cast<unsigned char>(layer.maxx);
      header.miny = static_cast<unsigned char>(layer.miny);
      header.maxy = static_cast<unsigned char>(layer.maxy);
      header.hmin = static_cast<unsigned short>(layer.hmin);
      header.hmax = static_cast<unsigned short>(layer.hmax);
      unsigned char* data = nullptr;
      int size = 0;
      // The data stays in `out` until the single-threaded loop below hands it to the tile cache or
      // frees it.
      if (dtStatusSucceed(
              dtBuildTileCacheLayer(&dt_->compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
        out.layers.emplace_back(data, size);
    }
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightfieldLayerSet(lset);
    out.ok = ok;
  };
  // Empty when the cache delivered the layers, which turns both loops below into no-ops.
  std::vector<TileLayers> baked(fromCache ? 0 : static_cast<std::size_t>(tw) * th);
  ParallelFor(baked.size(),
              [&](std::size_t i) { bakeTile(static_cast<int>(i % tw), static_cast<int>(i / tw), baked[i]); });
  bool allBaked = true;
  for (TileLayers& tile : baked) {
    allBaked = allBaked && tile.ok;
    for (auto [data, size] : tile.layers) {
      // From the first failed tile on, data is freed here. Tiles added before it belong to the
      // tile cache and go with Clear.
      if (!allBaked) {
        dtFree(data);
        continue;
      }
      const auto bytes = static_cast<uint32_t>(size);
      // Writes the format read back above. The copy has to come before addTile, after which the
      // block may be gone.
      layers.insert(layers.end(), reinterpret_cast<const uint8_t*>(&bytes),
                    reinterpret_cast<const uint8_t*>(&bytes) + 4);
      layers.insert(layers.end(), data, data + size);
      if (dtStatusFailed(tileCache_->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) dtFree(data);
    }
  }
  if (!allBaked) {
    Log::Error("NavMesh: building a tile failed");
    Clear();
    return false;
  }
  if (!fromCache && !layers.empty()) AssetCache::Put("navmesh", key, std::move(layers));
  // Turns the layers into mesh polygons, still without holes. This has to precede GrowCrowd, which
  // looks up each agent's place on the mesh.
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) tileCache_->buildNavMeshTilesAt(tx, ty, navMesh_);

  if (!GrowCrowd()) {
    Clear();
    return false;
  }
  // Carves the obstacles already present, so that the first frame does not start with paths
  // through them.
  FlushCarving();
  return true;
}

// Replaces the crowd with a larger one, since a Detour crowd has a fixed size; Bake also uses it
// to make the first. Paths and velocities of the old crowd are lost, and PlaceAgent requests the
// destinations again.
bool NavMeshWorld::GrowCrowd() {
  // With 5 agents and a capacity of 8, the loop goes on to 16. The spare half means that placing
  // everyone below does not fill the crowd and call this again.
  int capacity = std::max({settings.agentCapacity, 8, crowdCapacity_ * 2});
  while (capacity < static_cast<int>(agents_.size()) * 2) capacity *= 2;
  // Everyone in the old crowd joins the new one where they stand.
  for (NavMeshAgent* a : agents_) a->index_ = -1;
  dtFreeCrowd(crowd_);
  crowd_ = dtAllocCrowd();
  float maxRadius = std::max(settings.agentRadius, 0.5f);
  // The crowd sizes its search structures by this radius, so the widest agent counts.
  for (NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
  if (!crowd_ || !crowd_->init(capacity, maxRadius, navMesh_)) {
    Log::Error("NavMesh: the crowd could not be set up");
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return false;
  }
  crowdCapacity_ = capacity;
  // Starts from the crowd's defaults and changes only the sampling. Entries 0 to 3 serve
  // avoidanceQuality 1 to 4, with more samples as the number rises.
  dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
  const unsigned char quality[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    p.velBias = 0.5f;
    p.adaptiveDivs = quality[i][0];
    p.adaptiveRings = quality[i][1];
    p.adaptiveDepth = quality[i][2];
    crowd_->setObstacleAvoidanceParams(i, &p);
  }
  for (NavMeshAgent* a : agents_)
    if (a->isActiveAndEnabled()) PlaceAgent(a, a->transform()->position() - glm::vec3(0, a->baseOffset, 0));
  return true;
}

int NavMeshWorld::tileCount() const {
  if (!navMesh_) return 0;
  int n = 0;
  const dtNavMesh* nm = navMesh_;
  // Goes through every slot, as free ones can lie between used ones; a slot without a header is
  // empty. The const pointer selects the public getTile.
  for (int i = 0; i < nm->getMaxTiles(); ++i)
    if (const dtMeshTile* t = nm->getTile(i); t && t->header) ++n;
  return n;
}

int NavMeshWorld::polyCount() const {
  if (!navMesh_) return 0;
  int n = 0;
  const dtNavMesh* nm = navMesh_;
  for (int i = 0; i < nm->getMaxTiles(); ++i)
    if (const dtMeshTile* t = nm->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

// ---- queries ----

bool NavMeshWorld::NearestPoint(const glm::vec3& p, const glm::vec3& extents, glm::vec3* out) const {
  if (!query_ || !Finite(p) || !Finite(extents)) return false;
  const float c[3] = {p.x, p.y, p.z};
  const float e[3] = {std::abs(extents.x), std::abs(extents.y), std::abs(extents.z)};
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float nearest[3];
  // Finding nothing is still a success for Detour, with a reference of 0, so both have to be
  // tested.
  if (dtStatusFailed(query_->findNearestPoly(c, e, &filter, &ref, nearest)) || !ref) return false;
  if (out) *out = glm::vec3(nearest[0], nearest[1], nearest[2]);
  return true;
}

// Snaps both ends to mesh within 2 units and looks for a polygon path between them. `tolerance` is
// measured on the ground plane only, from the snapped end to `to`.
bool NavMeshWorld::PathExists(const glm::vec3& from, const glm::vec3& to, float tolerance) const {
  if (!query_ || !Finite(from) || !Finite(to) || !(tolerance >= 0)) return false;
  const float a[3] = {from.x, from.y, from.z};
  const float b[3] = {to.x, to.y, to.z};
  const float e[3] = {2.f, 2.f, 2.f};
  dtQueryFilter filter;
  dtPolyRef startRef = 0, endRef = 0;
  float startPt[3], endPt[3];
  if (dtStatusFailed(query_->findNearestPoly(a, e, &filter, &startRef, startPt)) || !startRef) return false;
  if (dtStatusFailed(query_->findNearestPoly(b, e, &filter, &endRef, endPt)) || !endRef) return false;
  if (std::hypot(endPt[0] - to.x, endPt[2] - to.z) > tolerance) return false;
  constexpr int kMaxPolys = 512;
  dtPolyRef path[kMaxPolys];
  int count = 0;
  const dtStatus st = query_->findPath(startRef, endRef, startPt, endPt, &filter, path, &count, kMaxPolys);
  if (dtStatusFailed(st) || count == 0) return false;
  // When the goal is cut off, findPath still succeeds with a path to the nearest polygon it
  // reached, so only the last polygon tells. A path longer than the buffer also ends early and
  // counts as no path.
  return path[count - 1] == endRef;
}

bool NavMeshWorld::SamplePosition(const glm::vec3& p, float maxDistance, glm::vec3* out) const {
  if (!(maxDistance >= 0)) return false;
  glm::vec3 q;
  if (!NearestPoint(p, glm::vec3(maxDistance), &q)) return false;
  // The search covers a box while the limit is a distance: with a maximum of 1, a point off by
  // (0.9, 0, 0.9) lies in the box but is 1.27 away.
  if (glm::distance(p, q) > maxDistance) return false;
  if (out) *out = q;
  return true;
}

// Fills `corners` with the turning points from the snapped start to the snapped end, at most 64.
// On failure the list is left empty.
bool NavMeshWorld::FindPath(const glm::vec3& from, const glm::vec3& to, const glm::vec3& extents,
                            std::vector<glm::vec3>* corners) const {
  corners->clear();
  if (!query_ || !Finite(from) || !Finite(to) || !Finite(extents)) return false;
  const float e[3] = {std::abs(extents.x), std::abs(extents.y), std::abs(extents.z)};
  const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  dtQueryFilter filter;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (dtStatusFailed(query_->findNearestPoly(a, e, &filter, &startRef, start)) || !startRef) return false;
  if (dtStatusFailed(query_->findNearestPoly(b, e, &filter, &endRef, end)) || !endRef) return false;
  constexpr int kMaxPolys = 256;
  dtPolyRef polys[kMaxPolys];
  int polyCount = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPolys)) ||
      polyCount == 0)
    return false;
  // A partial path ends at the polygon nearest the goal; walk to the closest point on it.
  if (polys[polyCount - 1] != endRef) query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);
  constexpr int kMaxCorners = 64;
  float straight[kMaxCorners * 3];
  int count = 0;
  if (dtStatusFailed(
          query_->findStraightPath(start, end, polys, polyCount, straight, nullptr, nullptr, &count, kMaxCorners)) ||
      count == 0)
    return false;
  for (int i = 0; i < count; ++i) corners->push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
  return true;
}

// ---- obstacles ----

void NavMeshWorld::AddObstacle(NavMeshObstacle* o) {
  if (o->world_ == this) return;
  o->world_ = this;
  o->slot_ = static_cast<int>(obstacles_.size());
  obstacles_.push_back(o);
  o->fresh_ = true;
  o->ref_ = 0;
}

void NavMeshWorld::RemoveObstacle(NavMeshObstacle* o) {
  if (o->world_ != this) return;
  Uncarve(o);
  SwapRemoveSlot(obstacles_, o, [](NavMeshObstacle* x) -> int& { return x->slot_; });
  o->world_ = nullptr;
}

// When the tile cache's request queue is full, the bare reference goes to removals_. The obstacle
// can then be destroyed or carved anew while the old hole waits to be lifted.
void NavMeshWorld::Uncarve(NavMeshObstacle* o) {
  if (!o->ref_) return;
  if (tileCache_ && dtStatusFailed(tileCache_->removeObstacle(o->ref_))) removals_.push_back(o->ref_);
  o->ref_ = 0;
}

// Queues a hole for the box; the mesh changes only as the tile cache is updated. A NaN yaw selects
// the unrotated box.
bool NavMeshWorld::Carve(NavMeshObstacle* o, const glm::vec3& pos, const glm::vec3& half, float yaw) {
  if (!tileCache_) return false;
  // Widened by the agents' radius, and reaching down to the ground it stands on.
  const NavMeshSettings& s = settings;
  // Half of the climb is added to the half height and the centre sinks by as much, so the top
  // stays put. At y 0.5 with half height 0.5 and a climb of 0.4, the box spans -0.4 to 1.0 instead
  // of 0 to 1.0.
  const glm::vec3 h(half.x + s.agentRadius, half.y + s.agentClimb * 0.5f, half.z + s.agentRadius);
  const glm::vec3 c(pos.x, pos.y - s.agentClimb * 0.5f, pos.z);
  dtObstacleRef ref = 0;
  dtStatus st;
  if (std::isfinite(yaw)) {
    const float cc[3] = {c.x, c.y, c.z}, hh[3] = {h.x, h.y, h.z};
    st = tileCache_->addBoxObstacle(cc, hh, yaw, &ref);
  } else {
    const float lo[3] = {c.x - h.x, c.y - h.y, c.z - h.z}, hi[3] = {c.x + h.x, c.y + h.y, c.z + h.z};
    st = tileCache_->addBoxObstacle(lo, hi, &ref);
  }
  if (dtStatusFailed(st) || !ref) {
    if ((st & DT_OUT_OF_MEMORY) && !warnedFull_) {
      warnedFull_ = true;
      Log::Warning("NavMesh: too many carving obstacles; raise NavMeshSettings::maxObstacles");
    }
    return false;  // the request queue is full this frame: tried again next frame
  }
  o->ref_ = ref;
  // Keeps the obstacle's own box, not the widened one, as UpdateObstacles compares it with
  // unwidened values.
  o->carvedPos_ = pos;
  o->carvedHalf_ = half;
  o->carvedYaw_ = yaw;
  return true;
}

void NavMeshWorld::FlushRemovals() {
  while (!removals_.empty() && tileCache_) {
    // A failure means the queue is full again, so the rest waits; an entry is popped only once its
    // removal is accepted.
    if (dtStatusFailed(tileCache_->removeObstacle(removals_.back()))) break;
    removals_.pop_back();
  }
}

// Decides per obstacle whether its hole stays, is lifted or is made. last* hold the pose that
// stillness is judged against, carved* the pose of the present hole. Postponed removals go first,
// so they get queue space before new requests.
void NavMeshWorld::UpdateObstacles(float dt) {
  FlushRemovals();
  for (NavMeshObstacle* o : obstacles_) {
    if (!o->carving) {
      Uncarve(o);
      continue;
    }
    const Transform* t = o->transform();
    // World box: centre, half size, and the turn about Y (NaN when tipped over: then its bounds are used).
    glm::vec3 pos = o->lastPos_, half = o->lastHalf_;
    float yaw = o->lastYaw_;
    const bool moved = t->changeCount() != o->seenChange_ || o->fresh_;
    // An unmoved obstacle reuses its last pose. The size is compared separately because editing it
    // does not touch the transform.
    if (moved || half != glm::abs(o->size * t->lossyScale()) * 0.5f) {
      const glm::quat q = t->rotation();
      pos = t->TransformPoint(o->center);
      half = glm::abs(o->size * t->lossyScale()) * 0.5f;
      const glm::vec3 up = q * glm::vec3(0, 1, 0);
      // 0.98 allows a tilt of about 11 degrees, within which the box still counts as upright.
      if (up.y > 0.98f) {
        const glm::vec3 f = q * glm::vec3(0, 0, 1);
        yaw = std::atan2(f.x, f.z);
      } else {
        const glm::mat3 r = glm::mat3_cast(q);
        // The absolute rotation matrix gives the half size of the enclosing upright box: (2, 0.5,
        // 0.5) tipped by 90 degrees about Z becomes (0.5, 2, 0.5).
        half = glm::mat3(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2])) * half;
        yaw = NAN;
      }
      o->seenChange_ = t->changeCount();
    }
    // NaN equals nothing, not even itself, so without this a tipped obstacle would never count as
    // still.
    auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    // Settling jitter of a body coming to rest does not count as moving.
    const bool still = glm::distance(pos, o->lastPos_) < kStillDistance &&
                       glm::distance(half, o->lastHalf_) < kStillDistance &&
                       (same(yaw, o->lastYaw_) || std::abs(yaw - o->lastYaw_) < kStillTurn);
    o->stillTime_ = still ? o->stillTime_ + dt : 0.f;
    // Until the obstacle is at rest, the reference pose stays put during small moves, so slow
    // creeping adds up: at 0.0007 per frame the third frame exceeds 0.002 and restarts the clock.
    if (!still || o->stillTime_ >= o->carvingTimeToStationary) {
      o->lastPos_ = pos;
      o->lastHalf_ = half;
      o->lastYaw_ = yaw;
    }
    if (!Finite(pos) || !Finite(half)) {
      Uncarve(o);
      continue;
    }
    if (o->fresh_) {
      // Cleared whether or not Carve succeeds; after a failure the last branch below takes over.
      o->fresh_ = false;
      Carve(o, pos, half, yaw);
      continue;
    }
    const bool resting = o->stillTime_ >= o->carvingTimeToStationary;
    if (o->ref_) {
      // The remainder takes the short way round: from -3.1 to 3.1 is a turn of 0.083, not 6.2.
      // Going between upright and tipped counts as 1 radian, well over the 5 degree limit.
      float turn = 0.f;
      if (std::isnan(yaw) != std::isnan(o->carvedYaw_))
        turn = 1.f;
      else if (!std::isnan(yaw))
        turn = std::abs(std::remainder(yaw - o->carvedYaw_, 2.f * glm::pi<float>()));
      const bool far = glm::distance(pos, o->carvedPos_) > o->carvingMoveThreshold || turn > glm::radians(5.f) ||
                       glm::distance(half, o->carvedHalf_) > o->carvingMoveThreshold * 0.5f;
      const bool drifted = glm::distance(pos, o->carvedPos_) > kStillDistance ||
                           glm::distance(half, o->carvedHalf_) > kStillDistance || turn > kStillTurn;
      // A carveOnlyStationary obstacle loses its hole here and gets a new one through the last
      // branch, once it rests.
      if (far) {
        Uncarve(o);
        if (!o->carveOnlyStationary) Carve(o, pos, half, yaw);
      } else if (drifted && resting) {
        Uncarve(o);
        Carve(o, pos, half, yaw);
      }
    } else if (!o->carveOnlyStationary || resting) {
      // Reached without a hole: after it was lifted, after a failed Carve, or when `carving` was
      // switched on later.
      Carve(o, pos, half, yaw);
    }
  }
}

// Works through all carving at once, where Update would spread it over frames. Obstacles are
// submitted again in each round because the request queue may not hold them all. A time step of 0
// keeps their rest clocks unchanged, and the round limit guarantees an end.
void NavMeshWorld::FlushCarving() {
  if (!tileCache_) return;
  UpdateObstacles(0.f);
  for (int i = 0; i < 4096; ++i) {
    bool upToDate = false;
    tileCache_->update(0.f, navMesh_, &upToDate);
    FlushRemovals();
    if (upToDate && removals_.empty()) break;
    UpdateObstacles(0.f);
  }
}

// ---- agents ----

void NavMeshWorld::AddAgent(NavMeshAgent* a) {
  if (a->world_ == this) return;
  a->world_ = this;
  a->slot_ = static_cast<int>(agents_.size());
  agents_.push_back(a);
  a->index_ = -1;
  // Before a bake there is no crowd; the agent is merely listed and GrowCrowd places it later.
  // baseOffset is taken off because the mesh point lies that far below the transform.
  if (crowd_) PlaceAgent(a, a->transform()->position() - glm::vec3(0, a->baseOffset, 0));
}

void NavMeshWorld::RemoveAgent(NavMeshAgent* a) {
  if (a->world_ != this) return;
  UnplaceAgent(a);
  SwapRemoveSlot(agents_, a, [](NavMeshAgent* x) -> int& { return x->slot_; });
  a->world_ = nullptr;
}

dtCrowdAgentParams NavMeshWorld::MakeParams(const NavMeshAgent* a, float maxRadius) {
  dtCrowdAgentParams p{};
  // maxRadius has to be at least 0.05 for the clamp to be valid; the callers pass 0.5 or more.
  p.radius = std::clamp(a->radius, 0.05f, maxRadius);
  p.height = std::max(a->height, 0.1f);
  p.maxAcceleration = std::max(a->acceleration, 0.f);
  // A top speed of 0 halts the agent while the crowd keeps its path.
  p.maxSpeed = a->isStopped ? 0.f : std::max(a->speed, 0.f);
  // Normally six radii, so 2.4 for a radius of 0.4. While pushing through, the range is too short
  // to find neighbours.
  p.collisionQueryRange = a->pushThrough_ > 0 ? 0.01f : p.radius * kQueryRangeRadii;
  p.pathOptimizationRange = p.radius * 30.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a->avoidanceQuality > 0 && a->pushThrough_ <= 0) p.updateFlags |= DT_CROWD_SEPARATION;
  if (a->avoidanceQuality > 0 && a->pushThrough_ <= 0 && !a->finalApproach_)
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  // Quality 1 to 4 becomes entry 0 to 3. Quality 0 also lands on entry 0, but its avoidance flag
  // is off.
  p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(a->avoidanceQuality - 1, 0, 3));
  p.separationWeight = 2.f;
  p.queryFilterType = 0;
  p.userData = const_cast<NavMeshAgent*>(a);
  return p;
}

// Puts the agent on the mesh within 2 units of `at`, giving up its old slot first. If that fails
// the agent stays off the mesh, and Update tries again each frame.
bool NavMeshWorld::PlaceAgent(NavMeshAgent* a, const glm::vec3& at) {
  UnplaceAgent(a);
  if (!crowd_) return false;
  glm::vec3 p;
  if (!NearestPoint(at, glm::vec3(2.f, 2.f, 2.f), &p)) return false;
  const float maxRadius = std::max(settings.agentRadius, 0.5f);
  const dtCrowdAgentParams params = MakeParams(a, std::max(maxRadius, a->radius));
  const float pos[3] = {p.x, p.y, p.z};
  int idx = crowd_->addAgent(pos, &params);
  // A negative index means the crowd is full.
  if (idx < 0) {
    if (!GrowCrowd()) return false;
    if (a->index_ >= 0) return true;  // the new crowd placed it already
    // GrowCrowd places only agents that are active and enabled, so this one may still need adding.
    idx = crowd_->addAgent(pos, &params);
    if (idx < 0) return false;
  }
  a->index_ = idx;
  // Equal positions keep Present from sliding the figure across from its former place.
  a->prevPos_ = a->curPos_ = p;
  a->seenChange_ = a->transform()->changeCount();
  // Records what MakeParams has just used, so ApplyParams stays idle until a field changes.
  a->appliedSpeed_ = a->speed;
  a->appliedAccel_ = a->acceleration;
  a->appliedRadius_ = a->radius;
  a->appliedHeight_ = a->height;
  a->appliedQuality_ = a->avoidanceQuality;
  a->appliedStopped_ = a->isStopped;
  a->appliedApproach_ = a->finalApproach_;
  a->appliedPush_ = a->pushThrough_ > 0;
  a->watchTime_ = 0.f;
  a->retryTime_ = 0.f;
  a->watchPos_ = p;
  // The path went with the old slot. An agent that had arrived does not set off again.
  if (a->hasDestination_ && !a->reached_) RequestTarget(a);
  return true;
}

void NavMeshWorld::UnplaceAgent(NavMeshAgent* a) {
  if (a->index_ >= 0 && crowd_) crowd_->removeAgent(a->index_);
  a->index_ = -1;
}

// Finds the mesh point nearest to the destination and asks the crowd for a path to it. The headway
// watch starts afresh, so every new plan gets its full time before the agent counts as stuck.
bool NavMeshWorld::RequestTarget(NavMeshAgent* a) {
  if (!crowd_ || a->index_ < 0) return false;
  const float c[3] = {a->destination_.x, a->destination_.y, a->destination_.z};
  dtPolyRef ref = 0;
  float nearest[3];
  // Near first, so that a point beside a thin wall picks its own side; then further out.
  for (float reach : {1.f, 4.f, 16.f, 64.f}) {
    const float e[3] = {reach, reach * 2.f, reach};
    if (dtStatusSucceed(query_->findNearestPoly(c, e, crowd_->getFilter(0), &ref, nearest)) && ref) break;
    ref = 0;
  }
  if (!ref) return false;
  a->target_ = glm::vec3(nearest[0], nearest[1], nearest[2]);
  a->reached_ = false;
  a->finalApproach_ = false;
  a->watchTime_ = 0.f;
  a->retryTime_ = 0.f;
  // Lets the first distance measured count as headway, whatever it is.
  a->bestDistance_ = 1e30f;
  return crowd_->requestMoveTarget(a->index_, ref, nearest);
}

void NavMeshWorld::ApplyParams(NavMeshAgent* a) {
  // Compares each agent field that MakeParams reads. A field added there must be added here and to
  // both sets of applied values, or edits to it go unnoticed.
  if (a->appliedSpeed_ == a->speed && a->appliedAccel_ == a->acceleration && a->appliedRadius_ == a->radius &&
      a->appliedHeight_ == a->height && a->appliedQuality_ == a->avoidanceQuality &&
      a->appliedStopped_ == a->isStopped && a->appliedApproach_ == a->finalApproach_ &&
      a->appliedPush_ == (a->pushThrough_ > 0))
    return;
  const float maxRadius = std::max(settings.agentRadius, 0.5f);
  const dtCrowdAgentParams params = MakeParams(a, maxRadius);
  crowd_->updateAgentParameters(a->index_, &params);
  a->appliedSpeed_ = a->speed;
  a->appliedAccel_ = a->acceleration;
  a->appliedRadius_ = a->radius;
  a->appliedHeight_ = a->height;
  a->appliedQuality_ = a->avoidanceQuality;
  a->appliedStopped_ = a->isStopped;
  a->appliedApproach_ = a->finalApproach_;
  a->appliedPush_ = a->pushThrough_ > 0;
}

// With no time passing, obstacles and tiles are still brought up to date but agents stand still.
void NavMeshWorld::Update(float dt) {
  if (!navMesh_) return;
  UpdateObstacles(dt);
  for (int i = 0; i < kTileUpdatesPerFrame; ++i) {
    bool upToDate = false;
    tileCache_->update(dt, navMesh_, &upToDate);
    if (upToDate) break;
  }
  if (!crowd_ || !(dt > 0.f)) return;
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i];
    if (a->index_ < 0) {
      // Off the mesh (placed where there was none): try again where it stands now.
      if (a->isActiveAndEnabled()) PlaceAgent(a, a->transform()->position() - glm::vec3(0, a->baseOffset, 0));
      continue;
    }
    Transform* t = a->transform();
    // Present stores the count after its own writes, so a difference here means that other code
    // moved the transform.
    if (t->changeCount() != a->seenChange_) {
      // Moved by code: it continues from there.
      PlaceAgent(a, t->position() - glm::vec3(0, a->baseOffset, 0));
      // PlaceAgent stores the count only on success; this covers the failure too.
      a->seenChange_ = t->changeCount();
      if (a->index_ < 0) continue;
    }
    ApplyParams(a);
  }
  // Time below one step carries over to the next frame, so at 60 Hz a step falls on about every
  // second frame.
  crowdTime_ += dt;
  int ticks = 0;
  while (crowdTime_ >= kCrowdTick && ticks < kMaxTicksPerFrame) {
    crowdTime_ -= kCrowdTick;
    ++ticks;
    crowd_->update(kCrowdTick, nullptr);
    AfterTick(kCrowdTick);
  }
  // After a stall of 0.5 s, four steps use 0.133 s and the remaining 0.367 s is cut to a single
  // step. This also keeps the blend factor at 1 or less.
  if (ticks == kMaxTicksPerFrame) crowdTime_ = std::min(crowdTime_, kCrowdTick);
  Present(dt, crowdTime_ / kCrowdTick);
}

// Shows agents between their last two crowd positions, which costs up to one step of delay, and
// turns them by no more than angularSpeed allows in this frame.
void NavMeshWorld::Present(float dt, float blend) {
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i];
    if (a->index_ < 0) continue;
    Transform* t = a->transform();
    const glm::vec3 p = glm::mix(a->prevPos_, a->curPos_, blend) + glm::vec3(0, a->baseOffset, 0);
    // Writing only on a real change leaves the transform's change count alone while an agent
    // stands still.
    const bool move = p != t->position();
    bool turn = false;
    glm::quat facing;
    const glm::vec3 v = a->velocity();
    const glm::vec3 flat(v.x, 0.f, v.z);
    if (a->updateRotation && glm::length(flat) > kRotationEpsilon && a->angularSpeed > 0) {
      const glm::quat want = LookRotation(flat);
      const glm::quat have = t->rotation();
      // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
      // pushing acos out of its range.
      const float cosHalf = std::min(1.f, std::abs(glm::dot(have, want)));
      // Differences under about half a degree are left alone.
      if (cosHalf < 0.99999f) {
        const float angle = 2.f * std::acos(cosHalf);
        // At 120 degrees per second a 60 Hz frame allows 2 degrees, so a 90 degree turn advances
        // by 2/90 of the way.
        const float step = glm::radians(a->angularSpeed) * dt;
        facing = angle <= step ? want : glm::slerp(have, want, step / angle);
        turn = true;
      }
    }
    // Moving and turning together tell the figure's parts once.
    if (move && turn)
      t->SetPositionAndRotation(p, facing);
    else if (move)
      t->SetPosition(p);
    else if (turn)
      t->SetRotation(facing);
    // Marks these writes as the agent's own; otherwise the next Update would take them for a warp
    // and drop its path.
    a->seenChange_ = t->changeCount();
  }
}

// Reads the crowd's result after each step and watches over every agent's progress. The checks go
// from lost ground through failed and pending paths to arrival and lack of headway, and the first
// that applies ends the agent's turn.
void NavMeshWorld::AfterTick(float dt) {
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i];
    if (a->index_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a->index_);
    if (!ag || !ag->active) continue;
    a->prevPos_ = a->curPos_;
    a->curPos_ = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (a->pushThrough_ > 0) a->pushThrough_ = std::max(0.f, a->pushThrough_ - dt);

    // Headway watch: the crowd re-plans when the mesh changes under a path; this catches the rest.
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
      // Its ground was carved away: put it back on the nearest mesh.
      a->retryTime_ += dt;
      if (a->retryTime_ > kRetryTime) PlaceAgent(a, a->curPos_);
      continue;
    }
    if (!a->hasDestination_ || a->reached_) continue;
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      a->retryTime_ += dt;
      // The wait keeps an unreachable target from being planned again at every step; RequestTarget
      // resets the timer once it finds a mesh point.
      if (a->retryTime_ > kRetryTime * 0.5f) RequestTarget(a);
      continue;
    }
    // A path still being planned says nothing yet about distance or headway.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
    const float remaining = a->remainingDistance();
    // True when the next corner is already the end of the path and lies close: within 1.05 for a
    // radius of 0.4.
    a->finalApproach_ =
        ag->ncorners > 0 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) && remaining < a->radius * 2.f + 0.25f;
    // On a partial path the remaining distance leads to a dead end rather than the destination, so
    // it must not count as arrival.
    if (a->stoppingDistance > 0 && remaining <= a->stoppingDistance && !ag->partial) {
      a->reached_ = true;
      crowd_->resetMoveTarget(a->index_);
      continue;
    }
    if (remaining <= kArrived) {
      // Standing at the end of the path is not being stuck, so the watch is held at zero.
      a->watchTime_ = 0.f;
      a->bestDistance_ = remaining;
      if (ag->partial) {
        // Waiting at the nearest point it can reach; look again now and then for a way through.
        a->retryTime_ += dt;
        if (a->retryTime_ > kRetryTime) RequestTarget(a);
      }
      continue;
    }
    // An agent told to stand still makes no headway on purpose.
    if (a->isStopped) continue;
    // Gains below 0.1 do not count singly but add up, as the best value stays: from 5.0, 4.95
    // changes nothing and 4.85 restarts the clock.
    if (remaining < a->bestDistance_ - 0.1f) {
      a->bestDistance_ = remaining;
      a->watchTime_ = 0.f;
    } else if ((a->watchTime_ += dt) > kStuckTime) {
      ++a->replans_;
      RequestTarget(a);
      // Takes effect when ApplyParams runs in the next Update; the steps then count it down.
      a->pushThrough_ = kPushThroughTime;
    }
  }
}

}  // namespace engine
