/*
 * Makes the shop's models out of code: simple meshes and painted textures registered under "kit/"
 * names, product icons, and template objects for products, furniture, boxes and markers.
 * BuildPrefabs drives it all, registering assets and icons first, then filling an inactive root
 * while it walks the catalogue tab by tab. The builders stack Group, Part and Volume calls and
 * return handles into what they made. Child order matters in the furniture, where rows come first,
 * then the body, then the pieces FinishFurniture adds. Layers are set last, because SetLayer
 * reaches just the children that exist by then. The PrefabSet lookups search the finished result
 * by name.
 */
#include "game/scenes/Prefabs.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/anim/Animation.h"
#include "engine/anim/Poses.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Icons.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WaypointArrow.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/HudBuilder.h"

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
  // Fewer than three points span no face, so nothing is added and the mesh stays as it was.
  if (pts.size() < 3) return;
  vec3 centre(0.f);
  for (const vec3& p : pts) centre += p;
  centre /= static_cast<float>(pts.size());
  vec3 n = glm::cross(pts[1] - pts[0], pts[2] - pts[0]);
  // If the first three points lie on one line, as when a quad's first edge has shrunk to a point,
  // the normal is taken from points 0, 2 and 3 instead. A face that still has no area is dropped,
  // since normalizing a zero vector would give NaN.
  if (glm::dot(n, n) < 1e-14f && pts.size() > 3) n = glm::cross(pts[2] - pts[0], pts[3] - pts[0]);
  if (glm::dot(n, n) < 1e-14f) return;
  n = glm::normalize(n);
  // "Away from the centre" means away from the local origin, so a solid has to be modelled around
  // (0, 0, 0) with no face plane passing through it.
  if (glm::dot(n, centre) < 0) n = -n;
  // Each face gets vertices of its own, even where corners coincide with a neighbour's. Sharing
  // them would force one normal on several faces and lose the flat look.
  const uint32_t base = m.AddVertex(pts[0], n, {0, 0});
  for (std::size_t i = 1; i < pts.size(); ++i)
    m.AddVertex(pts[i], n, {static_cast<float>(i) / static_cast<float>(pts.size()), 1});
  // Triangles fan out from the first point, which fills convex outlines correctly: four points
  // give (0, 1, 2) and (0, 2, 3).
  for (uint32_t i = 1; i + 1 < pts.size(); ++i) m.AddTriangle(base, base + i, base + i + 1);
}

// One horizontal cross-section of a solid: an outline in x and z at height y. The outline closes
// by itself, so the first point is not repeated at the end.
struct LoftRing {
  float y;
  std::vector<vec2> xz;
};

// A closed solid through rings of equal point count, capped at both ends.
Mesh Loft(const std::vector<LoftRing>& rings) {
  Mesh m;
  // The first ring sets the point count for the whole solid. There must be at least one ring, and
  // a later ring with fewer points would be read past its end.
  const std::size_t n = rings.front().xz.size();
  // The wrap with i % n lets the last side join back to point 0; with 12 points, side 11 runs from
  // point 11 to point 0.
  auto P = [&](std::size_t r, std::size_t i) { return vec3(rings[r].xz[i % n].x, rings[r].y, rings[r].xz[i % n].y); };
  for (std::size_t r = 0; r + 1 < rings.size(); ++r)
    for (std::size_t i = 0; i < n; ++i) AddFlatFace(m, {P(r, i), P(r, i + 1), P(r + 1, i + 1), P(r + 1, i)});
  // The caps reuse the outlines of the first and last ring. Their winding does not matter for the
  // normals, because AddFlatFace turns those outward itself.
  std::vector<vec3> bottom, top;
  for (std::size_t i = 0; i < n; ++i) {
    bottom.push_back(P(0, i));
    top.push_back(P(rings.size() - 1, i));
  }
  AddFlatFace(m, bottom);
  AddFlatFace(m, top);
  return m;
}

// Points start on +x and go round in equal steps without repeating the start, as Loft expects;
// four segments give 0, 90, 180 and 270 degrees.
std::vector<vec2> Circle(int segments, float radius) {
  std::vector<vec2> out;
  for (int i = 0; i < segments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

// Only y is halved, so the width stays. Parts count on the result being one unit high and centred:
// a bottle body 0.19 tall sits at y = 0.095 and so stands on 0.
Mesh UnitCylinder(int segments) {
  Mesh m = Mesh::MakeCylinder(segments);
  for (auto& v : m.vertices) v.position.y *= 0.5f;
  return m;
}

// Asks f for the colour of each pixel, with x and y running from 0 to size - 1, so a texture is
// described by a function of its coordinates.
engine::Bitmap Picture(int size, const std::function<glm::u8vec4(int, int)>& f) {
  engine::Bitmap img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) img.Set(x, y, f(x, y));
  return img;
}

// Scrambles the bits of x so that neighbouring pixels get unrelated values. It has no state, which
// makes the painted textures come out the same on each run; the multiplications wrap as unsigned
// arithmetic does.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

}  // namespace

// Registers the shared meshes and textures once per run. The flag outlives the scene, so a later
// BuildPrefabs call passes straight through.
void RegisterAssets() {
  static bool done = false;
  if (done) return;
  done = true;
  Mesh::Register("kit/cyl8", UnitCylinder(8));
  Mesh::Register("kit/cyl12", UnitCylinder(12));
  Mesh::Register("kit/cyl24", UnitCylinder(24));
  Mesh::Register("kit/sphere", Mesh::MakeSphere(12, 8));
  // Tapers from radius 0.5 to 0.22. On a bottle 0.085 wide the top comes out about 0.037 across,
  // just wider than the 0.034 cap that sits on it.
  Mesh::Register("kit/frustum", Loft({{-0.5f, Circle(12, 0.5f)}, {0.5f, Circle(12, 0.22f)}}));
  // A square base closing to a ridge along x, 0.06 deep instead of a bare line so that the top cap
  // keeps some area.
  Mesh::Register("kit/gable", Loft({{-0.5f, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}},
                                    {0.5f, {{-0.5f, -0.03f}, {0.5f, -0.03f}, {0.5f, 0.03f}, {-0.5f, 0.03f}}}}));
  // Six-point outline, always one unit wide in x. Only the middle part, between x = -0.34 and
  // 0.34, takes the given depth; both ends run to a sharp edge.
  auto hex = [](float depth) {
    const float d = depth * 0.5f;
    return std::vector<vec2>{{-0.5f, 0}, {-0.34f, -d}, {0.34f, -d}, {0.5f, 0}, {0.34f, d}, {-0.34f, d}};
  };
  // Full depth between y = -0.36 and 0.36, pinched to 15 percent at both ends, which gives the
  // look of a filled bag with flat seams.
  Mesh::Register("kit/pillow", Loft({{-0.5f, hex(0.15f)}, {-0.36f, hex(1.f)}, {0.36f, hex(1.f)}, {0.5f, hex(0.15f)}}));
  // Upright at +z and sloping on the -z side. The top strip starts at z = 0.45, which puts the
  // centre of the slope at z = -0.025; at 0.5 that centre would fall on the origin and AddFlatFace
  // could not tell which way is out.
  Mesh::Register("kit/wedge", Loft({{-0.5f, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}},
                                    {0.5f, {{-0.5f, 0.45f}, {0.5f, 0.45f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}}}));

  // Floor tiles: light squares with a soft grout line and a faint speckle.
  engine::Sprites::Register("kit/tile", Picture(64, [](int x, int y) {
                              // Grout is drawn on two edges only. When the texture repeats, the
                              // next copy supplies the other two, so lines stay two pixels wide.
                              if (x < 2 || y < 2) return glm::u8vec4(196, 200, 206, 255);
                              // The speckle darkens a pixel by 0 to 8 steps, so red ranges from
                              // 247 down to 239.
                              const int n = static_cast<int>(Hash(static_cast<uint32_t>(x * 131 + y * 7919)) % 9);
                              return glm::u8vec4(247 - n, 246 - n, 242 - n, 255);
                            }));
  // Wood planks along x.
  engine::Sprites::Register("kit/wood", Picture(64, [](int x, int y) {
                              // Sixteen rows make a plank, so the picture holds four, each opening
                              // with a dark seam row.
                              const int plank = y / 16;
                              if (y % 16 == 0) return glm::u8vec4(120, 78, 44, 255);
                              // Grain depends on the plank and on x / 3, not on the row within the
                              // plank, so each streak is three pixels wide and crosses the whole
                              // plank. Odd planks are a further 8 steps darker in red and green to
                              // set them apart.
                              const int grain = static_cast<int>(Hash(static_cast<uint32_t>(plank * 977 + x / 3)) % 18);
                              const int tone = (plank % 2) ? 8 : 0;
                              return glm::u8vec4(186 - grain - tone, 132 - grain - tone, 84 - grain / 2, 255);
                            }));
  engine::Sprites::Register("kit/asphalt", Picture(64, [](int x, int y) {
                              const int n = static_cast<int>(Hash(static_cast<uint32_t>(x * 57 + y * 3301)) % 22);
                              return glm::u8vec4(78 + n, 82 + n, 88 + n, 255);
                            }));
  engine::Sprites::Register("kit/paving", Picture(64, [](int x, int y) {
                              // The remainder by 32 puts two slabs each way into one 64-pixel
                              // picture, with joints two pixels wide.
                              if (x % 32 < 2 || y % 32 < 2) return glm::u8vec4(160, 158, 152, 255);
                              const int n = static_cast<int>(Hash(static_cast<uint32_t>(x * 13 + y * 1877)) % 14);
                              return glm::u8vec4(214 - n, 208 - n, 198 - n, 255);
                            }));
  engine::Sprites::Register("kit/cardboard", Picture(64, [](int x, int y) {
                              // The division comes first, so pixels 0 and 1 share a value, then 2
                              // and 3, giving short flecks along x.
                              const int n = static_cast<int>(Hash(static_cast<uint32_t>(x / 2 * 31 + y * 613)) % 10);
                              return glm::u8vec4(206 - n, 158 - n, 104 - n, 255);
                            }));
}

// Places a new object relative to its parent. Turn and scale are only written when they differ
// from the defaults, leaving a fresh transform alone otherwise.
GameObject* Group(Scene& s, std::string name, Transform* parent, vec3 pos, vec3 euler, vec3 scale) {
  GameObject* g = s.CreateGameObject(std::move(name), parent);
  g->transform()->SetLocalPosition(pos);
  if (euler != vec3(0.f)) g->transform()->SetLocalEulerAngles(euler);
  if (scale != vec3(1.f)) g->transform()->SetLocalScale(scale);
  return g;
}

// Size is applied as the object's scale, so the unit meshes come out at exactly these measures as
// long as the parents are unscaled. Parts carry no collider; what can be hit is added separately
// through Volume.
MeshRenderer* Part(Scene& s, std::string name, Transform* parent, std::string_view mesh, vec3 pos, vec3 size,
                   vec4 colour, vec3 euler) {
  GameObject* g = Group(s, std::move(name), parent, pos, euler, size);
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = std::string(mesh);
  r->material.color = colour;
  // Transparency follows from the colour's alpha, so a caller gets glass or a ghost simply by
  // passing a lower alpha.
  if (colour.a < 0.999f) r->material.SetTransparent(true);
  return r;
}

// Centre and size are in the object's own space and scale with it. The collider is returned so
// that a caller can still change it, as the furniture ghost does to switch it off.
BoxCollider* Volume(GameObject* g, vec3 center, vec3 size, bool trigger) {
  auto* c = g->AddComponent<BoxCollider>();
  c->center = center;
  c->size = size;
  c->isTrigger = trigger;
  return c;
}

// Overwrites the layer on the object and everything below it. Children added afterwards are not
// covered, so call it when the hierarchy is complete.
void SetLayer(GameObject* g, int layer) {
  g->ForEachInHierarchy([layer](GameObject* o) {
    o->layer = layer;
    return true;
  });
}

vec4 Shade(vec4 c, float f) {
  if (f <= 1.f) return vec4(vec3(c) * f, c.a);
  return vec4(glm::mix(vec3(c), vec3(1.f), std::min(f - 1.f, 1.f)), c.a);
}

}  // namespace modelkit

using namespace modelkit;

namespace {

const vec4 kMetal{0.80f, 0.83f, 0.86f, 1};
const vec4 kBoard{0.93f, 0.94f, 0.95f, 1};
const vec4 kCardboard{0.80f, 0.61f, 0.40f, 1};
const vec4 kTape{0.92f, 0.83f, 0.62f, 1};
const vec4 kGlass{0.70f, 0.86f, 0.95f, 0.28f};
const vec4 kEmissiveGreen{0.2f, 1.f, 0.45f, 1};
const vec4 kArrowYellow{1.f, 0.82f, 0.1f, 1};

// Weighted brightness from 0 to 1, with green counting most. The icon code uses it to judge
// whether white letters would show.
float Luma(vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Emission is set apart from the base colour, so the part keeps its own colour and the glow can be
// weaker or tinted differently.
void Glow(MeshRenderer* r, vec3 emission) {
  r->material.EnableKeyword("_EMISSION");
  r->material.SetColor("_EmissionColor", vec4(emission, 1));
}

// ---- product units (pivot at the bottom centre, front towards +Z) ----

GameObject* BuildUnit(Scene& s, Transform* parent, const ProductDef& p) {
  // The object takes the template name, not the product name, while PrefabSet files it under the
  // product name.
  GameObject* u = Group(s, p.templateName, parent);
  Transform* t = u->transform();
  // The third colour is optional; without it the first one at 75 percent brightness stands in.
  const vec4 c0 = p.Colour(0), c1 = p.Colour(1), c2 = p.colors.size() > 2 ? p.Colour(2) : Shade(c0, 0.75f);
  switch (p.kind) {
    case ModelKind::Bottle:
      // Heights stack without gaps: body 0 to 0.19, shoulder to 0.24, cap to 0.27. The label is
      // 0.004 wider than the body, because surfaces at the same radius would flicker against each
      // other.
      Part(s, "Body", t, "kit/cyl12", {0, 0.095f, 0}, {0.085f, 0.19f, 0.085f}, c0);
      Part(s, "Shoulder", t, "kit/frustum", {0, 0.215f, 0}, {0.085f, 0.05f, 0.085f}, c0);
      Part(s, "Cap", t, "kit/cyl12", {0, 0.255f, 0}, {0.034f, 0.03f, 0.034f}, c1);
      Part(s, "Label", t, "kit/cyl12", {0, 0.1f, 0}, {0.089f, 0.085f, 0.089f}, Shade(c1, 1.1f));
      break;
    case ModelKind::Can:
      Part(s, "Body", t, "kit/cyl12", {0, 0.062f, 0}, {0.068f, 0.124f, 0.068f}, c0);
      Part(s, "Rim", t, "kit/cyl12", {0, 0.128f, 0}, {0.06f, 0.008f, 0.06f}, kMetal);
      Part(s, "Band", t, "kit/cyl12", {0, 0.06f, 0}, {0.071f, 0.04f, 0.071f}, c1);
      break;
    case ModelKind::Carton:
      Part(s, "Body", t, "box", {0, 0.095f, 0}, {0.078f, 0.19f, 0.078f}, c0);
      // Centred at 0.215 and 0.05 high, the gable begins at 0.19, exactly on top of the body.
      Part(s, "Top", t, "kit/gable", {0, 0.215f, 0}, {0.078f, 0.05f, 0.078f}, c0);
      Part(s, "Label", t, "box", {0, 0.1f, 0}, {0.081f, 0.075f, 0.081f}, c1);
      Part(s, "Spout", t, "kit/cyl8", {0.02f, 0.23f, 0.02f}, {0.018f, 0.022f, 0.018f}, c2);
      break;
    case ModelKind::Bag:
      Part(s, "Body", t, "kit/pillow", {0, 0.12f, 0}, {0.17f, 0.24f, 0.075f}, c0);
      Part(s, "Label", t, "box", {0, 0.115f, 0.034f}, {0.1f, 0.085f, 0.012f}, c1);
      Part(s, "Crimp", t, "box", {0, 0.232f, 0}, {0.16f, 0.012f, 0.016f}, Shade(c0, 0.8f));
      break;
    case ModelKind::Jar:
      Part(s, "Body", t, "kit/cyl12", {0, 0.05f, 0}, {0.095f, 0.1f, 0.095f}, c0);
      Part(s, "Lid", t, "kit/cyl12", {0, 0.112f, 0}, {0.1f, 0.026f, 0.1f}, c1);
      Part(s, "Label", t, "kit/cyl12", {0, 0.05f, 0}, {0.098f, 0.05f, 0.098f}, Shade(c1, 1.25f));
      break;
    // Shares its shape with the default, so a kind without a case of its own still gets a visible
    // model.
    case ModelKind::Box:
    default:
      Part(s, "Body", t, "box", {0, 0.1f, 0}, {0.14f, 0.2f, 0.055f}, c0);
      Part(s, "Front", t, "box", {0, 0.11f, 0.026f}, {0.11f, 0.09f, 0.008f}, c1);
      Part(s, "Stripe", t, "box", {0, 0.185f, 0}, {0.142f, 0.02f, 0.057f}, c2);
      break;
  }
  return u;
}

// ---- furniture ----

struct RowLayout {
  vec3 pos;         // row object in the unit's space
  int slots;        // places along x
  float slotSpan;   // distance between places
  vec3 slotsAt;     // slots group relative to the row
  // Also in the row's space. BuildRow derives the marker strip's width and position and the
  // arrow's height from this volume, so resizing it moves those too.
  vec3 triggerCenter, triggerSize;
  vec3 tagPos;      // price tag relative to the row
};

// Builds row r and stores its handles in f.rows, f.slots, f.priceTags and f.priceTexts, so r must
// be a valid index there. The row's children are made in a fixed order, Slots at index 0 and then
// the numbered ones below; adding a child in between would shift the rest.
void BuildRow(Scene& s, FurnitureTemplate& f, int r, const RowLayout& layout, vec4 accent) {
  GameObject* row = Group(s, "Row" + std::to_string(r), f.root->transform(), layout.pos);
  Volume(row, layout.triggerCenter, layout.triggerSize, true);
  f.rows[r] = row;
  Transform* t = row->transform();
  GameObject* slots = Group(s, "Slots", t, layout.slotsAt);
  for (int i = 0; i < layout.slots; ++i) {
    // Centres the places on the row. Six places 0.235 apart run from x = -0.5875 to 0.5875; a
    // single place would sit at 0.
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(layout.slots - 1)) * layout.slotSpan;
    // The scale is on the slot itself, so a product parented to it with its local scale unchanged
    // takes the shelf size.
    GameObject* slot = Group(s, "Slot" + std::to_string(r) + "_" + std::to_string(i), slots->transform(), {x, 0, 0},
                             vec3(0.f), vec3(kShelfSlotScale));
    f.slots[r].push_back(slot->transform());
  }
  // 1: selection marker, a glowing strip along the row's front.
  GameObject* toggle = Group(s, "Toggle", t, {0, 0.004f, layout.triggerCenter.z + layout.triggerSize.z * 0.5f - 0.03f});
  // The strip lies 0.03 behind the front face of the trigger volume and spans its full width. It
  // is built here once and hidden, to be shown by switching the Toggle object.
  Glow(Part(s, "Strip", toggle->transform(), "box", {0, 0, 0}, {layout.triggerSize.x, 0.014f, 0.024f}, kEmissiveGreen),
       {0.1f, 0.8f, 0.3f});
  toggle->SetActive(false);
  // 2: eraser marker.
  Group(s, "Eraser", t)->SetActive(false);
  // 3: tutorial arrow pointing down at the row.
  GameObject* arrow = Group(s, "arrow", t, {0, layout.triggerSize.y + 0.12f, layout.tagPos.z});
  Glow(Part(s, "Stem", arrow->transform(), "box", {0, 0.09f, 0}, {0.035f, 0.1f, 0.035f}, kArrowYellow), {0.6f, 0.45f, 0});
  // Turning the gable 180 degrees about x puts its ridge at the bottom, which makes it the arrow's
  // point; the stem begins where the head ends, at y = 0.04.
  Glow(Part(s, "Head", arrow->transform(), "kit/gable", {0, 0.0f, 0}, {0.09f, 0.08f, 0.05f}, kArrowYellow, {180, 0, 0}),
       {0.6f, 0.45f, 0});
  arrow->SetActive(false);
  // 4: price tag; its volume stands proud of the row's so that aiming at it finds it first.
  GameObject* tag = Group(s, "PriceTag", t, layout.tagPos);
  Volume(tag, {0, 0, 0.012f}, {0.17f, 0.075f, 0.04f}, true);
  // The canvas reads from its -Z side; the tag faces +Z with the unit.
  GameObject* canvas =
      uikit::WorldCanvas(s, "PriceBG", tag->transform(), {0, 0, 0.0065f}, {0, 180, 0}, {160, 66}, {0.16f, 0.066f});
  // The front of the plate is at z = 0.005 and the canvas at 0.0065, so the text stays just clear
  // of the plate instead of sinking into it.
  Part(s, "Plate", tag->transform(), "box", {0, 0, 0}, {0.16f, 0.066f, 0.01f}, vec4(1, 0.97f, 0.72f, 1));
  engine::Text* price = uikit::Label(s, "PriceText", canvas->transform(), "", 44, vec4(0.1f, 0.12f, 0.2f, 1),
                                     engine::UiTextAlign::MiddleCenter, true);
  f.priceTags[r] = tag;
  f.priceTexts[r] = price;
  (void)accent;
}

// Call this last, after four rows and the body: its children then land at indices 5, 6 and 7 of
// the root, and the layer pass covers the whole unit.
void FinishFurniture(Scene& s, FurnitureTemplate& f, vec3 bodySize, float bottom, vec3 pointTarget, float top) {
  Transform* t = f.root->transform();
  // 5: where customers stand, facing the unit.
  f.pointTarget = Group(s, "PointTarget", t, pointTarget, {0, 180, 0});
  // 6: ghost model for moving the unit, outside the aiming rays.
  f.ghost = Group(s, "Ghost", t);
  // Bottom is the lowest point of the unit, so half the height is added to find the middle. For a
  // shelf that is -0.185 + 0.68 = 0.495.
  Part(s, "Shape", f.ghost->transform(), "box", {0, bottom + bodySize.y * 0.5f, 0}, bodySize,
       vec4(0.45f, 0.85f, 1.f, 0.35f));
  Volume(f.ghost, {0, bottom + bodySize.y * 0.5f, 0}, bodySize)->SetEnabled(false);
  // 7: over the top, for the tutorial pointer.
  f.indicatorAnchor = Group(s, "IndicatorAnchor", t, {0, top + 0.3f, 0});
  // The order counts: the first call also covers the ghost, and the second then moves it to its
  // own layer. Swapped, the ghost would end up as furniture.
  SetLayer(f.root, layers::kFurniture);
  SetLayer(f.ghost, layers::kHeld);
  f.ghost->SetActive(false);
}

// The text is 0.02 in front of the board's centre, and the board is 0.0175 deep on that side,
// which leaves 0.0025 of clearance. It is turned half round to face +Z with the unit.
void HeaderSign(Scene& s, Transform* body, vec3 pos, vec2 size, vec4 colour, const std::string& text) {
  Part(s, "Header", body, "box", pos, {size.x, size.y, 0.035f}, colour);
  GameObject* label = Group(s, "HeaderText", body, pos + vec3(0, 0, 0.02f), {0, 180, 0});
  auto* tm = label->AddComponent<engine::TextMesh>();
  tm->text = text;
  tm->color = vec4(1, 1, 1, 1);
  tm->characterSize = size.y * 0.62f;
  tm->bold = true;
}

FurnitureTemplate BuildShelf(Scene& s, Transform* parent, const ProductDef& p) {
  FurnitureTemplate f;
  // Points at the catalogue's own entry, and PrefabSet::TemplateOf reads it later, so the
  // catalogue has to outlive the templates and keep its products in place.
  f.product = &p;
  f.root = Group(s, p.templateName, parent);
  // The pivot sits 0.185 above the unit's lowest point, which is why y0 is added to nearly every
  // height below.
  const float W = 1.45f, D = 0.5f, H = 1.36f, y0 = -0.185f;
  const vec4 metal = p.Colour(0), accent = p.Colour(1);
  // The solid volume ends at z = 0.19 although the boards reach about 0.25, so the row triggers
  // stick out in front of it.
  Volume(f.root, {0, y0 + H * 0.5f, -0.03f}, {W, H, D - 0.06f});
  // Rows are 0.32 apart and their triggers 0.29 high, leaving 0.03 between neighbours so that two
  // rows never claim the same spot.
  const float rowY[4] = {y0 + 0.1f, y0 + 0.42f, y0 + 0.74f, y0 + 1.06f};
  // The row position is left empty and filled in per row. The slots are raised by 0.0125, half the
  // thickness of a board, so products stand on the board and not in it.
  RowLayout layout{{}, 6, 0.235f, {0, 0.0125f, 0.06f}, {0, 0.15f, 0.03f}, {W - 0.1f, 0.29f, D + 0.06f},
                   {-0.48f, -0.03f, D * 0.5f + 0.02f}};
  for (int r = 0; r < 4; ++r) {
    layout.pos = {0, rowY[r], 0};
    BuildRow(s, f, r, layout, accent);
  }
  GameObject* body = Group(s, "Body", f.root->transform());
  Transform* b = body->transform();
  Part(s, "SideL", b, "box", {-W * 0.5f + 0.025f, y0 + H * 0.5f, 0}, {0.05f, H, D}, accent);
  Part(s, "SideR", b, "box", {W * 0.5f - 0.025f, y0 + H * 0.5f, 0}, {0.05f, H, D}, accent);
  Part(s, "Back", b, "box", {0, y0 + H * 0.5f, -D * 0.5f + 0.015f}, {W - 0.1f, H, 0.03f}, Shade(metal, 0.92f));
  Part(s, "Plinth", b, "box", {0, y0 + 0.05f, 0.01f}, {W, 0.1f, D}, Shade(accent, 0.7f));
  for (int r = 0; r < 4; ++r) {
    Part(s, "Board" + std::to_string(r), b, "box", {0, rowY[r], 0.005f}, {W - 0.1f, 0.025f, D - 0.03f}, kBoard);
    Part(s, "Lip" + std::to_string(r), b, "box", {0, rowY[r] - 0.02f, D * 0.5f - 0.006f}, {W - 0.1f, 0.06f, 0.014f},
         metal);
  }
  Part(s, "Top", b, "box", {0, y0 + H - 0.012f, 0}, {W, 0.025f, D}, accent);
  HeaderSign(s, b, {0, y0 + H + 0.11f, 0.05f}, {W * 0.72f, 0.2f}, accent, CategoryName(p.category));
  // Customers stand 0.62 in front of the shelf, which works out at z = 0.87.
  FinishFurniture(s, f, {W, H, D}, y0, {0, y0, D * 0.5f + 0.62f}, y0 + H + 0.2f);
  return f;
}

FurnitureTemplate BuildFridge(Scene& s, Transform* parent, const ProductDef& p) {
  FurnitureTemplate f;
  f.product = &p;
  f.root = Group(s, p.templateName, parent);
  const float W = 1.0f, D = 0.6f, H = 1.46f, y0 = -0.185f;
  const vec4 shell = p.Colour(0), accent = p.Colour(1);
  // As on the shelf, the solid part stops short of the front, here at z = 0.22, and the row
  // triggers reach beyond it through the doors.
  Volume(f.root, {0, y0 + H * 0.5f, -0.04f}, {W, H, D - 0.08f});
  const float rowY[4] = {y0 + 0.16f, y0 + 0.46f, y0 + 0.76f, y0 + 1.06f};
  // Four places per row instead of six, and triggers 0.27 high to fit the closer row spacing of
  // 0.30.
  RowLayout layout{{}, 4, 0.21f, {0, 0.012f, 0.04f}, {0, 0.14f, 0.04f}, {W - 0.12f, 0.27f, D + 0.02f},
                   {-0.3f, -0.028f, D * 0.5f - 0.02f}};
  for (int r = 0; r < 4; ++r) {
    layout.pos = {0, rowY[r], 0};
    BuildRow(s, f, r, layout, accent);
  }
  GameObject* body = Group(s, "Body", f.root->transform());
  Transform* b = body->transform();
  Part(s, "SideL", b, "box", {-W * 0.5f + 0.03f, y0 + H * 0.5f, 0}, {0.06f, H, D}, shell);
  Part(s, "SideR", b, "box", {W * 0.5f - 0.03f, y0 + H * 0.5f, 0}, {0.06f, H, D}, shell);
  Part(s, "Back", b, "box", {0, y0 + H * 0.5f, -D * 0.5f + 0.02f}, {W - 0.12f, H, 0.04f}, Shade(shell, 0.9f));
  Part(s, "Base", b, "box", {0, y0 + 0.07f, 0}, {W, 0.14f, D}, Shade(accent, 0.75f));
  Part(s, "Roof", b, "box", {0, y0 + H - 0.04f, 0}, {W, 0.08f, D}, shell);
  Glow(Part(s, "Light", b, "box", {0, y0 + H - 0.09f, 0.05f}, {W - 0.16f, 0.02f, 0.05f}, vec4(1, 1, 1, 1)),
       {0.9f, 0.95f, 1.f});
  for (int r = 0; r < 4; ++r)
    Part(s, "Shelf" + std::to_string(r), b, "box", {0, rowY[r], 0}, {W - 0.12f, 0.02f, D - 0.06f},
         vec4(0.75f, 0.8f, 0.85f, 1));
  // Two glass doors in frames.
  for (int d = 0; d < 2; ++d) {
    // The doors are centred at x = -0.235 and 0.235 and are 0.45 wide, so they leave a gap of 0.02
    // in the middle. A quarter of x puts each handle near that gap.
    const float x = (d == 0 ? -1.f : 1.f) * (W * 0.25f - 0.015f);
    Part(s, "Door" + std::to_string(d), b, "box", {x, y0 + 0.14f + (H - 0.22f) * 0.5f, D * 0.5f - 0.005f},
         {W * 0.5f - 0.05f, H - 0.24f, 0.012f}, kGlass);
    Part(s, "Handle" + std::to_string(d), b, "box", {x * 0.25f, y0 + 0.75f, D * 0.5f + 0.02f}, {0.02f, 0.3f, 0.02f},
         kMetal);
  }
  HeaderSign(s, b, {0, y0 + H + 0.1f, 0.04f}, {W * 0.9f, 0.2f}, accent, "FRESH");
  FinishFurniture(s, f, {W, H, D}, y0, {0, y0, D * 0.5f + 0.6f}, y0 + H + 0.2f);
  return f;
}

FurnitureTemplate BuildFreezer(Scene& s, Transform* parent, const ProductDef& p) {
  FurnitureTemplate f;
  f.product = &p;
  f.root = Group(s, p.templateName, parent);
  const float W = 1.5f, D = 0.72f, H = 0.62f, y0 = -0.185f;
  const vec4 shell = p.Colour(0), accent = p.Colour(1);
  // Unlike the upright units, the solid volume fills the whole chest. The row triggers rise 0.17
  // above its top, so a row is met from above.
  Volume(f.root, {0, y0 + H * 0.5f, 0}, {W, H, D});
  // Rows lie one behind the other from front to back, 0.16 apart, with triggers 0.155 deep so that
  // they do not overlap.
  const float rowZ[4] = {0.24f, 0.08f, -0.08f, -0.24f};
  RowLayout layout{{}, 6, 0.22f, {0, 0, 0}, {0, 0.33f, 0}, {W - 0.14f, 0.64f, 0.155f}, {}};
  for (int r = 0; r < 4; ++r) {
    // Rows differ only in z, so the tag position has to be worked out for each one. Subtracting
    // rowZ cancels the row's own offset: in the unit's space all four tags end up at z = 0.372, at
    // x = -0.51, -0.17, 0.17 and 0.51.
    layout.pos = {0, y0 + 0.14f, rowZ[r]};
    // Tags along the front rim, one per row, left to right from the front row.
    layout.tagPos = {-0.51f + 0.34f * static_cast<float>(r), H - 0.2f, D * 0.5f - rowZ[r] + 0.012f};
    BuildRow(s, f, r, layout, accent);
  }
  GameObject* body = Group(s, "Body", f.root->transform());
  Transform* b = body->transform();
  const float wall = 0.06f;
  Part(s, "Bottom", b, "box", {0, y0 + 0.07f, 0}, {W, 0.14f, D}, Shade(accent, 0.75f));
  Part(s, "Front", b, "box", {0, y0 + H * 0.5f, D * 0.5f - wall * 0.5f}, {W, H, wall}, shell);
  Part(s, "BackWall", b, "box", {0, y0 + H * 0.5f, -D * 0.5f + wall * 0.5f}, {W, H, wall}, shell);
  Part(s, "SideL", b, "box", {-W * 0.5f + wall * 0.5f, y0 + H * 0.5f, 0}, {wall, H, D}, shell);
  Part(s, "SideR", b, "box", {W * 0.5f - wall * 0.5f, y0 + H * 0.5f, 0}, {wall, H, D}, shell);
  Part(s, "Band", b, "box", {0, y0 + 0.3f, D * 0.5f + 0.004f}, {W - 0.02f, 0.1f, 0.01f}, accent);
  Part(s, "Inside", b, "box", {0, y0 + 0.145f, 0}, {W - 2 * wall, 0.01f, D - 2 * wall}, vec4(0.82f, 0.93f, 1.f, 1));
  Part(s, "Rim", b, "box", {0, y0 + H + 0.005f, 0}, {W, 0.012f, D}, vec4(0.6f, 0.66f, 0.72f, 0.999f));
  Part(s, "Lid", b, "box", {0, y0 + H + 0.02f, -D * 0.22f}, {W - 0.04f, 0.012f, D * 0.5f}, kGlass);
  HeaderSign(s, b, {0, y0 + H + 0.32f, -D * 0.5f + 0.03f}, {W * 0.6f, 0.18f}, accent, "FROZEN");
  Part(s, "SignPost", b, "box", {0, y0 + H + 0.1f, -D * 0.5f + 0.03f}, {0.03f, 0.3f, 0.02f}, kMetal);
  // The sign stands on a post and ends 0.41 above the chest, hence the larger top value, which
  // keeps the pointer's anchor over it.
  FinishFurniture(s, f, {W, H, D}, y0, {0, y0, D * 0.5f + 0.55f}, y0 + H + 0.45f);
  return f;
}

// ---- boxes ----

void Tape(Scene& s, Transform* t, vec3 size) {
  // Needs the size of the box it goes on, with the box centred on the parent. The strip rises
  // 0.005 above the lid and overhangs 0.002 at each end.
  Part(s, "Tape", t, "box", {0, size.y * 0.5f + 0.002f, 0}, {0.07f, 0.006f, size.z + 0.004f}, kTape);
}

// A small box: open-top body with two flaps on hinges and eight slots on its floor.
BoxTemplate BuildSmallBox(Scene& s, Transform* parent) {
  BoxTemplate b;
  const vec3 size{0.62f, 0.36f, 0.44f};
  b.root = Group(s, "Interactive Box", parent);
  // The pivot is the middle of the box, so the floor is at y = -0.18 and the opening at 0.18.
  Volume(b.root, {0, 0, 0}, size);
  auto* body = b.root->AddComponent<engine::Rigidbody>();
  body->mass = 2.f;
  body->angularDrag = 0.3f;
  b.model = Group(s, "Model", b.root->transform());
  Transform* m = b.model->transform();
  const float w = 0.015f;
  // Adds one cardboard wall to the model group. The texture is set here, so the walls differ only
  // in shade.
  auto card = [&](const std::string& n, vec3 pos, vec3 sz, float shade) {
    MeshRenderer* r = Part(s, n, m, "box", pos, sz, Shade(kCardboard, shade));
    r->material.mainTexture = "kit/cardboard";
  };
  card("Floor", {0, -size.y * 0.5f + w * 0.5f, 0}, {size.x, w, size.z}, 0.9f);
  card("Front", {0, 0, size.z * 0.5f - w * 0.5f}, {size.x, size.y, w}, 1.f);
  card("Back", {0, 0, -size.z * 0.5f + w * 0.5f}, {size.x, size.y, w}, 1.f);
  card("Left", {-size.x * 0.5f + w * 0.5f, 0, 0}, {w, size.y, size.z - 2 * w}, 0.94f);
  card("Right", {size.x * 0.5f - w * 0.5f, 0, 0}, {w, size.y, size.z - 2 * w}, 0.94f);
  // Printed shop mark on both long sides.
  for (int side = 0; side < 2; ++side) {
    const float z = (side == 0 ? 1.f : -1.f) * (size.z * 0.5f + 0.001f);
    Part(s, side == 0 ? "MarkFront" : "MarkBack", m, "box", {0, 0.02f, z}, {0.2f, 0.1f, 0.002f},
         vec4(0.18f, 0.55f, 0.9f, 1));
  }
  // Flaps, hinged on the long edges; closed they lie flat over the opening.
  for (int side = 0; side < 2; ++side) {
    // The sign mirrors everything for the back flap. From its hinge each flap reaches inwards to
    // 0.002 short of the middle, so the closed pair leaves a slit of 0.004 and does not overlap.
    const float sgn = side == 0 ? 1.f : -1.f;
    GameObject* hinge =
        Group(s, side == 0 ? "LidFront" : "LidBack", b.root->transform(), {0, size.y * 0.5f, sgn * size.z * 0.5f});
    MeshRenderer* flap = Part(s, "Flap", hinge->transform(), "box", {0, 0.004f, -sgn * size.z * 0.25f},
                              {size.x - 0.01f, 0.008f, size.z * 0.5f - 0.004f}, Shade(kCardboard, 1.05f));
    flap->material.mainTexture = "kit/cardboard";
  }
  auto* anim = b.root->AddComponent<engine::Animation>();
  // The hinges are addressed by object name, so renaming LidFront or LidBack means changing it
  // here as well. The close poses swap the two angles, so each clip starts where the other ends.
  auto open = engine::Poses::Hinge("LidFront", {0, 0, 0}, {-115, 0, 0});
  auto openB = engine::Poses::Hinge("LidBack", {0, 0, 0}, {115, 0, 0});
  auto close = engine::Poses::Hinge("LidFront", {-115, 0, 0}, {0, 0, 0});
  auto closeB = engine::Poses::Hinge("LidBack", {115, 0, 0}, {0, 0, 0});
  // One clip drives both flaps together. The poses are captured by value because the clip is still
  // used after this function has returned.
  anim->AddClip(engine::AnimationClip::Make("Open", 0.35f, [open, openB](const engine::PoseContext& c, engine::Pose& p) {
    open(c, p);
    openB(c, p);
  }));
  anim->AddClip(engine::AnimationClip::Make("Close", 0.35f, [close, closeB](const engine::PoseContext& c, engine::Pose& p) {
    close(c, p);
    closeB(c, p);
  }));
  GameObject* slots = Group(s, "Slots", b.root->transform(), {0, -size.y * 0.5f + w, 0});
  for (int i = 0; i < 8; ++i) {
    // Two rows of four, with i % 4 as the column. Slots 0 to 3 are the front row and 4 to 7 the
    // back one; slot 5 lands at x = -0.07, z = -0.095.
    const float x = (static_cast<float>(i % 4) - 1.5f) * 0.14f;
    const float z = (i < 4 ? 1.f : -1.f) * 0.095f;
    b.slots.push_back(
        Group(s, "Slot" + std::to_string(i), slots->transform(), {x, 0, z}, vec3(0.f), vec3(kBoxSlotScale))->transform());
  }
  SetLayer(b.root, layers::kDeliveryBox);
  return b;
}

// A closed block without flaps, clips or product slots; b.slots stays empty, and b.canvas carries
// the picture of the contents.
BoxTemplate BuildBigBox(Scene& s, Transform* parent) {
  BoxTemplate b;
  const vec3 size{1.15f, 1.0f, 0.78f};
  b.root = Group(s, "BigBox", parent);
  Volume(b.root, {0, 0, 0}, size);
  auto* body = b.root->AddComponent<engine::Rigidbody>();
  body->mass = 6.f;
  body->angularDrag = 0.3f;
  b.model = Group(s, "Model", b.root->transform());
  Transform* m = b.model->transform();
  MeshRenderer* shell = Part(s, "Shell", m, "box", {0, 0, 0}, size, kCardboard);
  shell->material.mainTexture = "kit/cardboard";
  shell->material.mainTextureScale = {2, 2};
  Tape(s, m, size);
  Part(s, "TapeFront", m, "box", {0, size.y * 0.5f - 0.09f, size.z * 0.5f + 0.002f}, {0.07f, 0.18f, 0.004f}, kTape);
  Part(s, "TapeBack", m, "box", {0, size.y * 0.5f - 0.09f, -size.z * 0.5f - 0.002f}, {0.07f, 0.18f, 0.004f}, kTape);
  // Handling marks in the corners of the long sides.
  for (int side = 0; side < 2; ++side) {
    const float z = (side == 0 ? 1.f : -1.f) * (size.z * 0.5f + 0.002f);
    Part(s, side == 0 ? "ArrowsFront" : "ArrowsBack", m, "box", {size.x * 0.36f, size.y * 0.3f, z},
         {0.12f, 0.2f, 0.002f}, vec4(0.2f, 0.22f, 0.28f, 1));
  }
  // The icon of the furniture inside shows on the side facing -Z (child 0 of "Canvas").
  b.canvas = uikit::WorldCanvas(s, "Canvas", b.root->transform(), {-0.12f, -0.05f, -size.z * 0.5f - 0.006f}, {0, 0, 0},
                                {300, 300}, {0.5f, 0.5f});
  // The icon has to stay the canvas's first child. The canvas covers x from -0.37 to 0.13 and y
  // from -0.30 to 0.20, which keeps it clear of the tape above y = 0.32 and of the mark right of x
  // = 0.354.
  GameObject* icon = uikit::Node(s, "Icon", b.canvas->transform());
  uikit::Rect(icon)->Stretch({10, 10}, {10, 10});
  uikit::Paint(icon, vec4(1, 1, 1, 1), 24);
  SetLayer(b.root, layers::kBigBox);
  return b;
}

GameObject* BuildDropMarker(Scene& s, Transform* parent) {
  GameObject* g = Group(s, "DropMarker", parent);
  // The marker's pivot sits 0.37 m up; its shapes lie on the floor below it.
  const float floorY = -0.3718468f;
  // Same measures as the small box, repeated by hand, so a change in BuildSmallBox has to be made
  // here too. Its underside hovers 0.01 above the floor.
  Part(s, "Ghost", g->transform(), "box", {0, floorY + 0.19f, 0}, {0.62f, 0.36f, 0.44f}, vec4(0.3f, 0.95f, 0.5f, 0.3f));
  Glow(Part(s, "Ring", g->transform(), "kit/cyl24", {0, floorY + 0.006f, 0}, {0.9f, 0.01f, 0.9f},
            vec4(0.3f, 0.95f, 0.5f, 0.55f)),
       {0.1f, 0.5f, 0.2f});
  SetLayer(g, layers::kHeld);
  return g;
}

GameObject* BuildDropEffect(Scene& s, Transform* parent) {
  GameObject* g = Group(s, "DropPuff", parent);
  for (int i = 0; i < 10; ++i) {
    // Ten puffs, 36 degrees apart. The remainders vary them without randomness: number 4 sits at
    // 144 degrees, 0.38 out, 0.12 wide and 0.05 high.
    const float a = 6.2831853f * static_cast<float>(i) / 10.f;
    const float r = 0.32f + 0.06f * static_cast<float>(i % 3);
    Part(s, "Dust" + std::to_string(i), g->transform(), "kit/sphere", {r * std::cos(a), 0.05f + 0.03f * (i % 2), r * std::sin(a)},
         vec3(0.09f + 0.03f * static_cast<float>(i % 3)), vec4(0.93f, 0.9f, 0.84f, 0.6f));
  }
  SetLayer(g, layers::kHeld);
  return g;
}

// Bottles and boxes share a shape and are told apart by colour and initials. Kinds without a case,
// such as fridges and freezers, get a square.
engine::IconShape ShapeFor(ModelKind k) {
  switch (k) {
    case ModelKind::Bottle: return engine::IconShape::Rounded;
    case ModelKind::Can: return engine::IconShape::Circle;
    case ModelKind::Carton: return engine::IconShape::Square;
    case ModelKind::Bag: return engine::IconShape::Diamond;
    case ModelKind::Jar: return engine::IconShape::Hexagon;
    case ModelKind::Box: return engine::IconShape::Rounded;
    default: return engine::IconShape::Square;
  }
}

}  // namespace

void RegisterProductIcons(const Catalogue& catalogue) {
  for (const ProductDef* p : catalogue.All()) {
    // An icon that is already registered wins. This makes repeated calls harmless, and where
    // products share an icon name the first one decides its look.
    if (engine::Sprites::Exists(p->icon)) continue;
    // The body colour unless it is too pale to carry white letters.
    vec4 c = p->Colour(0);
    // Tries the second colour first, and darkens only if that is too pale as well. A light grey of
    // 0.9 with no second colour becomes 0.54.
    if (Luma(c) > 0.78f && p->colors.size() > 1) c = p->Colour(1);
    if (Luma(c) > 0.78f) c = Shade(c, 0.6f);
    engine::IconSpec layout;
    layout.shape = ShapeFor(p->kind);
    // Adding 0.5 rounds to the nearest step, as the conversion cuts off decimals: 0.5 becomes 128.
    // The clamp comes first because values outside 0 to 1 would not fit a byte.
    layout.rgb = glm::u8vec3(glm::clamp(vec3(c), 0.f, 1.f) * 255.f + 0.5f);
    layout.initials = p->initials;
    engine::Sprites::Register(p->icon, engine::MakeIcon(layout, 128));
  }
}

PrefabSet BuildPrefabs(Scene& s, const Catalogue& catalogue) {
  // Assets and icons come first, because the templates refer to meshes and textures by name.
  RegisterAssets();
  RegisterProductIcons(catalogue);
  PrefabSet set;
  set.templatesRoot = s.CreateGameObject("Templates");
  // Switched off before anything is put under it, so the templates are never active in the scene
  // themselves.
  set.templatesRoot->SetActive(false);
  Transform* root = set.templatesRoot->transform();
  // Templates stand away from the shop so a stray copy at their pose is easy to spot.
  root->SetPosition({0, -50, 0});

  set.BoxSmall = BuildSmallBox(s, root);
  set.BoxLarg = BuildBigBox(s, root);
  set.dropMarker = BuildDropMarker(s, root);
  set.dropEffect = BuildDropEffect(s, root);
  set.waypointIndicator = Group(s, "WaypointIndicator", root);
  {
    auto* w = set.waypointIndicator->AddComponent<engine::WaypointArrow>();
    w->target = set.waypointIndicator;  // a copy points at itself, wherever it is put
    w->offset = {0, 0.4f, 0};
  }

  GameObject* units = Group(s, "Units", root);
  GameObject* furniture = Group(s, "Furniture", root);
  // Keeps the catalogue's order, so tabNames[i] always belongs to tabs[i] and the items follow the
  // order of the products.
  for (const CatalogueTab& tab : catalogue.tabs) {
    std::vector<ShopItem> items;
    for (const ProductDef& p : tab.products) {
      GameObject* tpl = nullptr;
      if (p.IsFurniture()) {
        // Furniture that is neither a fridge nor a freezer is built as a shelf, so a new kind of
        // furniture needs a branch here.
        FurnitureTemplate f = p.kind == ModelKind::Fridge    ? BuildFridge(s, furniture->transform(), p)
                              : p.kind == ModelKind::Freezer ? BuildFreezer(s, furniture->transform(), p)
                                                             : BuildShelf(s, furniture->transform(), p);
        tpl = f.root;
        // The stored copy holds pointers to the same objects as f, so nothing in the scene is
        // duplicated.
        set.furniture.push_back(f);
      } else {
        tpl = BuildUnit(s, units->transform(), p);
        set.unitTemplates.emplace(p.name, tpl);
      }
      items.push_back(p.ToShopItem(tpl));
    }
    set.tabNames.push_back(tab.name);
    set.tabs.push_back(std::move(items));
  }
  return set;
}

// Takes the product name and covers both groups, units first and then furniture one by one.
// Returns null for an unknown name.
GameObject* PrefabSet::TemplateOf(std::string_view productName) const {
  if (auto it = unitTemplates.find(productName); it != unitTemplates.end()) return it->second;
  for (const FurnitureTemplate& f : furniture)
    if (f.product->name == productName) return f.root;
  return nullptr;
}

// Matches the root object's name, which is the template name and not the product name TemplateOf
// expects. The result points into the set's own vector, so adding furniture later may invalidate
// it; null if nothing matches.
const FurnitureTemplate* PrefabSet::Furniture(std::string_view templateName) const {
  for (const FurnitureTemplate& f : furniture)
    if (f.root->name == templateName) return &f;
  return nullptr;
}

// Goes through the tabs in order and returns the first match, or null. The pointer is into the
// stored lists and holds only while they are unchanged.
const ShopItem* PrefabSet::Item(std::string_view productName) const {
  for (const auto& tab : tabs)
    for (const ShopItem& i : tab)
      if (i.NameItem == productName) return &i;
  return nullptr;
}

}  // namespace game
