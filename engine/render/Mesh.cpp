/*
 * Builds triangle meshes in code and shares them by name. The Make functions place vertices
 * through AddFace, AddRevolution and AddCap, and AddTriangle settles the winding from the vertex
 * normals, so normals must be right before triangles are added. Finish then computes bounds and
 * smooth normals, which the Make functions leave at their defaults, and Get and Register keep the
 * result in one registry as a shared const mesh.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <map>
#include <unordered_map>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {
// Starts at 1, so no mesh gets id 0 from it; atomic so that meshes made on different threads still
// get distinct ids.
std::atomic<uint64_t> g_nextMeshId{1};

// Folds ASCII letters only; other bytes pass through unchanged, independent of the locale.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::map<std::string, std::shared_ptr<const Mesh>>& Registry() {
  static std::map<std::string, std::shared_ptr<const Mesh>> meshes;
  return meshes;
}

std::shared_ptr<const Mesh> Finish(Mesh m) {
  m.RecalculateBounds();
  m.RecalculateSmoothNormals();
  return std::make_shared<const Mesh>(std::move(m));
}

std::shared_ptr<const Mesh> BuiltIn(const std::string& name) {
  if (name == "box" || name == "cube") return Finish(Mesh::MakeBox());
  if (name == "quad") return Finish(Mesh::MakeQuad());
  if (name == "plane") return Finish(Mesh::MakePlane());
  if (name == "sphere") return Finish(Mesh::MakeSphere());
  if (name == "cylinder") return Finish(Mesh::MakeCylinder());
  if (name == "capsule") return Finish(Mesh::MakeCapsule());
  return nullptr;
}

// One face of a cube: normal n, seen from outside with `up` pointing up.
void AddFace(Mesh& m, glm::vec3 n, glm::vec3 up, float half, glm::vec2 uvScale = {1.f, 1.f}) {
  // For n = (0,0,-1) and up = (0,1,0) this gives (1,0,0), the viewer's right when looking along
  // +Z. up must be a unit vector perpendicular to n, or the face is skewed.
  const glm::vec3 right = glm::cross(up, -n);
  const glm::vec3 c = n * half;
  const uint32_t tl = m.AddVertex(c + (-right + up) * half, n, glm::vec2(0, 0) * uvScale);
  const uint32_t tr = m.AddVertex(c + (right + up) * half, n, glm::vec2(1, 0) * uvScale);
  const uint32_t br = m.AddVertex(c + (right - up) * half, n, glm::vec2(1, 1) * uvScale);
  const uint32_t bl = m.AddVertex(c + (-right - up) * half, n, glm::vec2(0, 1) * uvScale);
  m.AddTriangle(tl, tr, br);
  m.AddTriangle(tl, br, bl);
}

// Rings of a surface of revolution around Y: each ring (y, radius, normal's y and radial parts, v).
struct Ring {
  // ny and nr need not have unit length together, since AddRevolution normalizes the normal.
  float y, radius, ny, nr, v;
};
// Each ring gets segments + 1 vertices: the first and last share a position but carry u = 0 and u
// = 1, so the texture does not run backwards across the seam.
void AddRevolution(Mesh& m, const std::vector<Ring>& rings, int segments) {
  const uint32_t base = uint32_t(m.vertices.size());
  for (const Ring& r : rings)
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * float(s) / float(segments);
      const glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
      m.AddVertex(dir * r.radius + glm::vec3(0, r.y, 0), glm::normalize(dir * r.nr + glm::vec3(0, r.ny, 0)),
                  {float(s) / float(segments), r.v});
    }
  const uint32_t stride = uint32_t(segments + 1);
  for (uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      // a and b are neighbours on one ring, c and d those below them on the next. With base 0 and
      // 24 segments the stride is 25, so i = 1, s = 2 gives 27, 28, 52 and 53.
      const uint32_t a = base + i * stride + s, b = a + 1, c = a + stride, d = c + 1;
      // Where a ring shrinks to a pole, one of these two triangles has no area and AddTriangle
      // drops it, leaving a fan.
      m.AddTriangle(a, b, d);
      m.AddTriangle(a, d, c);
    }
}

// The rim gets its own vertices with the flat normal ny (1 or -1), so shading stays sharp where
// the cap meets the side. Multiplying by ny flips v on the bottom cap: at z = 1 the top has v = 0,
// the bottom v = 1.
void AddCap(Mesh& m, float y, float radius, float ny, int segments) {
  const glm::vec3 n(0, ny, 0);
  const uint32_t center = m.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
  const uint32_t first = uint32_t(m.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * float(s) / float(segments);
    const float x = std::sin(a), z = std::cos(a);
    m.AddVertex({x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f - 0.5f * z * ny});
  }
  for (int s = 0; s < segments; ++s) m.AddTriangle(center, first + uint32_t(s), first + uint32_t(s) + 1);
}
}  // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}
// A copy draws a new id, because its contents may diverge from the source. Declaring this
// constructor also suppresses the implicit move, so std::move on a Mesh copies and draws a new id
// too.
Mesh::Mesh(const Mesh& o)
    : vertices(o.vertices), indices(o.indices), boundsMin(o.boundsMin), boundsMax(o.boundsMax), id_(g_nextMeshId++) {}
Mesh& Mesh::operator=(const Mesh& o) {
  if (this != &o) {
    vertices = o.vertices;
    indices = o.indices;
    boundsMin = o.boundsMin;
    boundsMax = o.boundsMax;
    // The contents were replaced, so buffers cached under the old id must not be reused.
    // Self-assignment keeps the id.
    id_ = g_nextMeshId++;
  }
  return *this;
}

uint32_t Mesh::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  vertices.push_back({p, n, uv, n});
  return uint32_t(vertices.size() - 1);
}

// The three indices must refer to vertices already added.
void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  const MeshVertex &va = vertices[a], &vb = vertices[b], &vc = vertices[c];
  const glm::vec3 cr = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(cr, cr) < 1e-14f) return;  // degenerate (poles of a sphere)
  // Only the sign of the dot product matters, so the sum is not normalized. A front quad's corners
  // tl, tr, br give cr = (0,0,-1) and n = (0,0,-3); the dot product is 3, so the triangle is
  // stored as tl, br, tr.
  const glm::vec3 n = va.normal + vb.normal + vc.normal;
  if (glm::dot(cr, n) > 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

// Empties indices first, because AddTriangle appends to it. Degenerate triangles and leftover
// indices short of a full triple are dropped, so the list may shrink.
void Mesh::OrientTriangles() {
  std::vector<uint32_t> old;
  old.swap(indices);
  for (std::size_t i = 0; i + 2 < old.size(); i += 3) AddTriangle(old[i], old[i + 1], old[i + 2]);
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0.f);
    return;
  }
  // Seeding from a vertex rather than zero keeps the origin out of the box when the mesh lies away
  // from it.
  boundsMin = boundsMax = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

void Mesh::RecalculateSmoothNormals() {
  // Corners at the same place share one direction: the mean of their distinct face normals.
  struct Key {
    int64_t x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<int64_t>()(k.x * 73856093 ^ k.y * 19349663 ^ k.z * 83492791);
    }
  };
  // Positions are rounded to 1/10000 of a unit, so tiny float differences between matching
  // corners, as at a seam, still land on one key.
  auto key = [](const glm::vec3& p) {
    return Key{std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
  };
  std::unordered_map<Key, std::vector<glm::vec3>, KeyHash> groups;
  for (const MeshVertex& v : vertices) {
    auto& list = groups[key(v.position)];
    const glm::vec3 n = glm::normalize(v.normal);
    bool seen = false;
    // Normals within about 2.6 degrees count as one, so a direction repeated by several vertices
    // does not outweigh the others. A cube corner keeps three and averages to (0.577, 0.577,
    // 0.577) in magnitude.
    for (const glm::vec3& o : list) seen = seen || glm::dot(o, n) > 0.999f;
    if (!seen) list.push_back(n);
  }
  for (MeshVertex& v : vertices) {
    glm::vec3 sum(0.f);
    for (const glm::vec3& n : groups[key(v.position)]) sum += n;
    // Opposite normals can cancel to zero, which cannot be normalized; the vertex's own normal
    // stands in.
    v.smoothNormal = glm::dot(sum, sum) > 1e-12f ? glm::normalize(sum) : v.normal;
  }
}

// Registered names are looked up first, so a mesh registered as "box" takes the built-in's place.
// Built-ins are made on first request; a miss is not stored, so the name can still be registered
// later.
std::shared_ptr<const Mesh> Mesh::Get(std::string_view name) {
  auto& reg = Registry();
  std::string k = Lower(name);
  auto it = reg.find(k);
  if (it != reg.end()) return it->second;
  auto mesh = BuiltIn(k);
  if (mesh) reg.emplace(std::move(k), mesh);
  return mesh;
}

std::shared_ptr<const Mesh> Mesh::Register(std::string_view name, Mesh mesh) {
  auto m = Finish(std::move(mesh));
  // Holders of a mesh previously under this name keep it alive through their own pointer.
  Registry()[Lower(name)] = m;
  return m;
}

Mesh Mesh::MakeBox() {
  Mesh m;
  AddFace(m, {0, 0, -1}, {0, 1, 0}, 0.5f);
  AddFace(m, {0, 0, 1}, {0, 1, 0}, 0.5f);
  AddFace(m, {1, 0, 0}, {0, 1, 0}, 0.5f);
  AddFace(m, {-1, 0, 0}, {0, 1, 0}, 0.5f);
  // Top and bottom need an up vector along Z, since Y is parallel to their normals and the cross
  // product would vanish.
  AddFace(m, {0, 1, 0}, {0, 0, 1}, 0.5f);
  AddFace(m, {0, -1, 0}, {0, 0, -1}, 0.5f);
  return m;
}

Mesh Mesh::MakeQuad() {
  Mesh m;
  AddFace(m, {0, 0, -1}, {0, 1, 0}, 0.5f);
  // AddFace puts the face at z = -0.5, half a unit out; the quad belongs at z = 0.
  for (MeshVertex& v : m.vertices) v.position.z = 0.f;
  return m;
}

Mesh Mesh::MakePlane() {
  Mesh m;
  AddFace(m, {0, 1, 0}, {0, 0, 1}, 0.5f);
  for (MeshVertex& v : m.vertices) v.position = glm::vec3(v.position.x * 10.f, 0.f, v.position.z * 10.f);
  return m;
}

Mesh Mesh::MakeSphere(int segments, int rings) {
  Mesh m;
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Ring> rs;
  // Latitude runs from the north pole to the south: with 16 rings, r = 8 is the equator, at y = 0
  // and radius 0.5.
  for (int r = 0; r <= rings; ++r) {
    const float lat = glm::half_pi<float>() - glm::pi<float>() * float(r) / float(rings);
    rs.push_back({0.5f * std::sin(lat), 0.5f * std::cos(lat), std::sin(lat), std::cos(lat), float(r) / float(rings)});
  }
  AddRevolution(m, rs, segments);
  return m;
}

Mesh Mesh::MakeCylinder(int segments) {
  Mesh m;
  segments = std::max(segments, 3);
  AddRevolution(m, {{1.f, 0.5f, 0.f, 1.f, 0.f}, {-1.f, 0.5f, 0.f, 1.f, 1.f}}, segments);
  AddCap(m, 1.f, 0.5f, 1.f, segments);
  AddCap(m, -1.f, 0.5f, -1.f, segments);
  return m;
}

Mesh Mesh::MakeCapsule(int segments, int rings) {
  Mesh m;
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Ring> rs;
  auto v = [](float y) { return 0.5f - y * 0.5f; };  // y in [-1, 1] -> v in [1, 0]
  // The equator occurs in both loops, at y = 0.5 and y = -0.5; the band AddRevolution puts between
  // those two rings is the straight side, with v from 0.25 to 0.75.
  for (int r = 0; r <= rings; ++r) {  // top cap, pole to equator
    const float lat = glm::half_pi<float>() * (1.f - float(r) / float(rings));
    const float y = 0.5f + 0.5f * std::sin(lat);
    rs.push_back({y, 0.5f * std::cos(lat), std::sin(lat), std::cos(lat), v(y)});
  }
  for (int r = 0; r <= rings; ++r) {  // bottom cap, equator to pole
    const float lat = -glm::half_pi<float>() * float(r) / float(rings);
    const float y = -0.5f + 0.5f * std::sin(lat);
    rs.push_back({y, 0.5f * std::cos(lat), std::sin(lat), std::cos(lat), v(y)});
  }
  AddRevolution(m, rs, segments);
  return m;
}

}  // namespace engine
