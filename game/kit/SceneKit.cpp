/*
 * Makes the kit's meshes and pictures in code and assembles scene objects out of them. Loft stacks
 * outlines into a closed solid, passing its sides and caps to AddFlatFace, and RegisterAssets
 * stores the results under "kit/" names. Part refers to a mesh by such a name and scales it to the
 * wanted size. Sign and HintArrow hang their parts under an unscaled Group, so that one part's
 * size does not stretch another.
 */
#include "game/kit/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"

namespace game {

using engine::BoxCollider;
using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Scene;
using engine::Transform;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace modelkit {
namespace {

// Flat-shaded polygon from `pts` (any winding); the normal is turned away from the mesh centre.
void AddFlatFace(Mesh& m, const std::vector<vec3>& pts) {
  // Needs a convex outline on a solid around the origin. Each face adds its own vertices, since a
  // corner shared with a neighbour would have to share its normal too.
  if (pts.size() < 3) return;
  vec3 centre(0.f);
  for (const vec3& p : pts) centre += p;
  centre /= static_cast<float>(pts.size());
  vec3 n = glm::cross(pts[1] - pts[0], pts[2] - pts[0]);
  // The first three points may coincide or lie on one line, so a longer outline gets a second try
  // with points 0, 2 and 3. A face still without area is dropped, as it has no direction to
  // normalize.
  if (glm::dot(n, n) < 1e-14f && pts.size() > 3) n = glm::cross(pts[2] - pts[0], pts[3] - pts[0]);
  if (glm::dot(n, n) < 1e-14f) return;
  n = glm::normalize(n);
  // The origin stands for the mesh centre: on the side at x = 0.5 a normal of (-1, 0, 0) gives
  // -0.5 and is flipped.
  if (glm::dot(n, centre) < 0) n = -n;
  const uint32_t base = m.AddVertex(pts[0], n, {0, 0});
  for (std::size_t i = 1; i < pts.size(); ++i)
    m.AddVertex(pts[i], n, {static_cast<float>(i) / static_cast<float>(pts.size()), 1});
  // A fan from the first point: a quad becomes 0, 1, 2 and 0, 2, 3.
  for (uint32_t i = 1; i + 1 < pts.size(); ++i) m.AddTriangle(base, base + i, base + i + 1);
}

struct LoftRing {
  float y;
  std::vector<vec2> xz;
};

// A closed solid through rings of equal point count, capped at both ends.
Mesh Loft(const std::vector<LoftRing>& rings) {
  Mesh m;
  // There must be at least one ring, and the first one's point count is used for all. Two rings of
  // 12 points make 12 sides and 2 caps.
  const std::size_t n = rings.front().xz.size();
  // The wrap by n closes the last side on point 0; a ring's second coordinate is z.
  auto P = [&](std::size_t r, std::size_t i) { return vec3(rings[r].xz[i % n].x, rings[r].y, rings[r].xz[i % n].y); };
  for (std::size_t r = 0; r + 1 < rings.size(); ++r)
    for (std::size_t i = 0; i < n; ++i) AddFlatFace(m, {P(r, i), P(r, i + 1), P(r + 1, i + 1), P(r + 1, i)});
  std::vector<vec3> bottom, top;
  for (std::size_t i = 0; i < n; ++i) {
    bottom.push_back(P(0, i));
    top.push_back(P(rings.size() - 1, i));
  }
  AddFlatFace(m, bottom);
  AddFlatFace(m, top);
  return m;
}

std::vector<vec2> Circle(int segments, float radius) {
  std::vector<vec2> out;
  // Stops short of the full turn, which would repeat the first point; Loft closes the outline
  // itself.
  for (int i = 0; i < segments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

Mesh UnitCylinder(int segments) {
  Mesh m = Mesh::MakeCylinder(segments);
  // Brings the height to the kit's -0.5..0.5 span, so that the size given to Part is the true
  // height.
  for (auto& v : m.vertices) v.position.y *= 0.5f;
  return m;
}

engine::Bitmap Picture(int size, const std::function<glm::u8vec4(int, int)>& f) {
  engine::Bitmap img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) img.Set(x, y, f(x, y));
  return img;
}

uint32_t Hash(uint32_t x) {
  // Scrambles the bits so that neighbouring pixels get unrelated shades, yet the same pixel gets
  // the same shade on every start. The products are meant to wrap, which unsigned arithmetic
  // allows.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

}  // namespace

void RegisterAssets() {
  static bool done = false;
  if (done) return;
  done = true;
  Mesh::Register("kit/cyl8", UnitCylinder(8));
  Mesh::Register("kit/cyl12", UnitCylinder(12));
  Mesh::Register("kit/cyl24", UnitCylinder(24));
  Mesh::Register("kit/sphere", Mesh::MakeSphere(12, 8));
  Mesh::Register("kit/frustum", Loft({{-0.5f, Circle(12, 0.5f)}, {0.5f, Circle(12, 0.22f)}}));
  // The top is a strip 0.06 deep along x rather than a sharp ridge, so its cap still has an area.
  Mesh::Register("kit/gable", Loft({{-0.5f, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}},
                                    {0.5f, {{-0.5f, -0.03f}, {0.5f, -0.03f}, {0.5f, 0.03f}, {-0.5f, 0.03f}}}}));
  auto hex = [](float depth) {
    // Half the depth lies on each side of the x axis: 0.15 reaches 0.075 either way, 1 reaches
    // 0.5.
    const float d = depth * 0.5f;
    return std::vector<vec2>{{-0.5f, 0}, {-0.34f, -d}, {0.34f, -d}, {0.5f, 0}, {0.34f, d}, {-0.34f, d}};
  };
  Mesh::Register("kit/pillow", Loft({{-0.5f, hex(0.15f)}, {-0.36f, hex(1.f)}, {0.36f, hex(1.f)}, {0.5f, hex(0.15f)}}));
  // Only the front edge moves, from z = -0.5 at the bottom to 0.45 at the top; the back stays
  // upright at 0.5.
  Mesh::Register("kit/wedge", Loft({{-0.5f, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}},
                                    {0.5f, {{-0.5f, 0.45f}, {0.5f, 0.45f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}}}));

  // Floor tiles: light squares with a soft grout line and a faint speckle.
  engine::Sprites::Register("kit/tile", Picture(64, [](int x, int y) {
                              // Lines on two edges are enough, as the next tile brings the others
                              // when the picture repeats.
                              if (x < 2 || y < 2) return glm::u8vec4(196, 200, 206, 255);
                              const int n = static_cast<int>(Hash(static_cast<uint32_t>(x * 131 + y * 7919)) % 9);
                              return glm::u8vec4(247 - n, 246 - n, 242 - n, 255);
                            }));
  // Wood planks along x.
  engine::Sprites::Register("kit/wood", Picture(64, [](int x, int y) {
                              const int plank = y / 16;
                              if (y % 16 == 0) return glm::u8vec4(120, 78, 44, 255);
                              // The shade depends on the plank and on x / 3, so it holds for three
                              // pixels along and right across the plank. On an odd plank, 8
                              // darker, red runs from 161 to 178.
                              const int grain = static_cast<int>(Hash(static_cast<uint32_t>(plank * 977 + x / 3)) % 18);
                              const int tone = (plank % 2) ? 8 : 0;
                              return glm::u8vec4(186 - grain - tone, 132 - grain - tone, 84 - grain / 2, 255);
                            }));
  engine::Sprites::Register("kit/asphalt", Picture(64, [](int x, int y) {
                              const int n = static_cast<int>(Hash(static_cast<uint32_t>(x * 57 + y * 3301)) % 22);
                              return glm::u8vec4(78 + n, 82 + n, 88 + n, 255);
                            }));
  engine::Sprites::Register("kit/paving", Picture(64, [](int x, int y) {
                              if (x % 32 < 2 || y % 32 < 2) return glm::u8vec4(160, 158, 152, 255);
                              const int n = static_cast<int>(Hash(static_cast<uint32_t>(x * 13 + y * 1877)) % 14);
                              return glm::u8vec4(214 - n, 208 - n, 198 - n, 255);
                            }));
  engine::Sprites::Register("kit/cardboard", Picture(64, [](int x, int y) {
                              const int n = static_cast<int>(Hash(static_cast<uint32_t>(x / 2 * 31 + y * 613)) % 10);
                              return glm::u8vec4(206 - n, 158 - n, 104 - n, 255);
                            }));
}

GameObject* Group(Scene& s, std::string name, Transform* parent, vec3 pos, vec3 euler, vec3 scale) {
  GameObject* g = s.CreateGameObject(std::move(name), parent);
  g->transform()->SetLocalPosition(pos);
  if (euler != vec3(0.f)) g->transform()->SetLocalEulerAngles(euler);
  if (scale != vec3(1.f)) g->transform()->SetLocalScale(scale);
  return g;
}

MeshRenderer* Part(Scene& s, std::string name, Transform* parent, std::string_view mesh, vec3 pos, vec3 size,
                   vec4 colour, vec3 euler) {
  // The size becomes the object's local scale, so anything parented to a part is stretched by it.
  GameObject* g = Group(s, std::move(name), parent, pos, euler, size);
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = std::string(mesh);
  r->material.color = colour;
  // Glass with an alpha of 0.25 turns transparent; the margin below 1 keeps rounding from doing
  // that to a solid colour.
  if (colour.a < 0.999f) r->material.SetTransparent(true);
  return r;
}

BoxCollider* Volume(GameObject* g, vec3 center, vec3 size, bool trigger) {
  auto* c = g->AddComponent<BoxCollider>();
  c->center = center;
  c->size = size;
  c->isTrigger = trigger;
  return c;
}

void SetLayer(GameObject* g, int layer) {
  g->ForEachInHierarchy([layer](GameObject* o) {
    o->layer = layer;
    return true;
  });
}

vec4 Shade(vec4 c, float f) {
  // Darkening multiplies, while lightening mixes towards white by f - 1: at 1.5 a channel of 0.4
  // becomes 0.7, and from 2 on the result is white. Alpha is kept.
  if (f <= 1.f) return vec4(vec3(c) * f, c.a);
  return vec4(glm::mix(vec3(c), vec3(1.f), std::min(f - 1.f, 1.f)), c.a);
}

void NavInputs::Walkable(GameObject* g) {
  // The component and the list entry are made together; an object passed twice is listed twice.
  g->AddComponent<engine::NavMeshSource>()->walkable = true;
  walkable.push_back(g);
}

void NavInputs::Blocking(GameObject* g) {
  g->AddComponent<engine::NavMeshSource>();
  navigationStatic.push_back(g);
}

void Glow(MeshRenderer* r, vec3 emission) {
  r->material.EnableKeyword("_EMISSION");
  r->material.SetColor("_EmissionColor", vec4(emission, 1));
}

engine::TextMesh* WorldText(Scene& s, std::string name, Transform* parent, vec3 pos, std::string text,
                            float characterSize, vec3 euler, bool bold) {
  auto* tm = Group(s, std::move(name), parent, pos, euler)->AddComponent<engine::TextMesh>();
  tm->text = std::move(text);
  tm->characterSize = characterSize;
  tm->bold = bold;
  return tm;
}

std::array<engine::TextMesh*, 2> TwoSidedText(Scene& s, Transform* board, std::string frontName, std::string backName,
                                              const std::string& text, float characterSize, vec3 frontPos,
                                              float frontYaw) {
  // The whole front position is negated, sideways and height offsets included: a front at (0, 0.1,
  // -0.02) puts the back at (0, -0.1, 0.02).
  return {WorldText(s, std::move(frontName), board, frontPos, text, characterSize, {0, frontYaw, 0}),
          WorldText(s, std::move(backName), board, -frontPos, text, characterSize, {0, frontYaw + 180.f, 0})};
}

GameObject* Sign(Scene& s, std::string name, Transform* parent, vec3 pos, float yaw, const SignSpec& style) {
  GameObject* sign = Group(s, std::move(name), parent, pos, {0, yaw, 0});
  Transform* t = sign->transform();
  // The text depth must exceed half the board's thickness or the text sinks into it; the defaults,
  // 0.02 against 0.015, leave 0.005.
  Part(s, "Board", t, "box", {0, 0, 0}, style.board, style.colour);
  if (style.twoSided)
    TwoSidedText(s, t, "Text", "TextBack", style.text, style.characterSize, {0, 0, -style.textDepth}, 0);
  else
    WorldText(s, "Text", t, {0, 0, -style.textDepth}, style.text, style.characterSize);
  if (style.wireLength > 0)
    for (float x : {-style.wireSpacing * 0.5f, style.wireSpacing * 0.5f})
      Part(s, "Wire", t, "box", {x, style.wireLength, 0}, {0.01f, style.wireLength, 0.01f}, Colours().darkSteel);
  return sign;
}

GameObject* HintArrow(Scene& s, std::string name, Transform* parent, vec3 pos, vec3 stem, vec3 head, float stemY) {
  GameObject* arrow = Group(s, std::move(name), parent, pos);
  const vec4 colour = Colours().arrow;
  // The arrow's origin is the centre of its head, so the stem is lifted by stemY: a stem 0.4 high
  // meets a head 0.2 high at stemY 0.3.
  Glow(Part(s, "Stem", arrow->transform(), "box", {0, stemY, 0}, stem, colour), {0.6f, 0.45f, 0});
  // The half turn about x brings the gable's narrow end to the bottom, which makes it the tip.
  Glow(Part(s, "Head", arrow->transform(), "kit/gable", {0, 0, 0}, head, colour, {180, 0, 0}), {0.6f, 0.45f, 0});
  // Hiding the root hides both parts, so one SetActive call on it shows the whole arrow.
  arrow->SetActive(false);
  return arrow;
}

}  // namespace modelkit

}  // namespace game
