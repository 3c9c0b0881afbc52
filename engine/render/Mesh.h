#pragma once
// Triangle meshes, generated (box, cylinder, sphere, capsule, quad, plane) or registered by name.
//
// Built-in sizes follow the usual primitives, so models compose by scaling:
//   "box" (alias "cube")  1 x 1 x 1, centred
//   "sphere"              diameter 1
//   "cylinder"            diameter 1, height 2 (y from -1 to 1)
//   "capsule"             diameter 1, height 2 including the rounded ends
//   "quad"                1 x 1 in the XY plane, facing -Z (seen by a camera looking along +Z)
//   "plane"               10 x 10 in the XZ plane, facing +Y
// Texture coordinates have v = 0 at the top of the image.
//
// Front faces: seen from outside, a triangle's corners run clockwise in the engine's left-handed
// world (cross(b - a, c - a) points into the surface). OrientTriangles() fixes a mesh built the
// other way round from its normals.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshVertex {
  glm::vec3 position{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};
  glm::vec2 uv{0.f};
  glm::vec3 smoothNormal{0.f, 1.f, 0.f};  // averaged over corners at the same place; outlines push along it
};

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh& o);

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  glm::vec3 boundsMin{0.f}, boundsMax{0.f};

  // Distinct for every mesh made or copied; GPU buffers are cached under it.
  uint64_t id() const { return id_; }
  std::size_t triangleCount() const { return indices.size() / 3; }
  glm::vec3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  float boundsRadius() const { return glm::length(boundsMax - boundsMin) * 0.5f; }

  void RecalculateBounds();
  void RecalculateSmoothNormals();
  void OrientTriangles();
  // Adds a triangle facing along the average normal of its corners.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  uint32_t AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);

  // The mesh registered or built in under `name` (case-insensitive); null when unknown.
  static std::shared_ptr<const Mesh> Get(std::string_view name);
  // Adds or replaces a named mesh (bounds and smooth normals are recomputed).
  static std::shared_ptr<const Mesh> Register(std::string_view name, Mesh mesh);

  static Mesh MakeBox();
  static Mesh MakeQuad();
  static Mesh MakePlane();
  static Mesh MakeSphere(int segments = 24, int rings = 16);
  static Mesh MakeCylinder(int segments = 24);
  static Mesh MakeCapsule(int segments = 24, int rings = 8);

 private:
  uint64_t id_;
};

}  // namespace engine
