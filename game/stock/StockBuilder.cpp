/*
 * Builds the stock side of the shop out of simple parts: product units, shelves, fridges and
 * freezers, delivery boxes, the trash bin and the price panel. BuildPrefabs makes one template for
 * each catalogue product, plus the boxes and markers, and records them in a PrefabSet. WireStock
 * then adds the game components to those templates, and WireBin and WirePricePanel do the same for
 * the bin and the panel. Building has to come before wiring, and the order in which children are
 * created matters, because wiring and the price panel find several of them by index.
 */
#include "game/stock/StockBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Poses.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Icons.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WaypointArrow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ToviController.h"
#include "game/core/ToviMods.h"
#include "game/core/ToviUI.h"
#include "game/kit/SceneLook.h"
#include "game/kit/ShopPlan.h"
#include "game/player/TextCameraFocus.h"
#include "game/player/ToviReference.h"
#include "game/stock/Dumpset.h"
#include "game/stock/ItemType.h"
#include "game/stock/ShopCatalogue.h"
#include "game/stock/ToviBox.h"
#include "game/stock/ToviShelf.h"
#include "game/stock/TriggerShelf.h"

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

using namespace modelkit;
using modelkit::NavInputs;

namespace {

// Perceived brightness from 0 to 1, with green weighing most: pure yellow gives 0.3 + 0.59 = 0.89,
// pure blue only 0.11.
float Luma(vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// ---- product units (pivot at the bottom centre, front towards +Z) ----

GameObject* BuildUnit(Scene& s, Transform* parent, const ProductDef& p) {
  GameObject* u = Group(s, p.templateName, parent);
  Transform* t = u->transform();
  // Products may list fewer than three colours; the third is then a darker shade of the body
  // colour.
  const vec4 c0 = p.Colour(0), c1 = p.Colour(1), c2 = p.colors.size() > 2 ? p.Colour(2) : Shade(c0, 0.75f);
  switch (p.kind) {
    case ModelKind::Bottle:
      // Positions are part centres, so the pieces stack without gaps: the body spans 0 to 0.19,
      // the shoulder 0.19 to 0.24 and the cap 0.24 to 0.27.
      Part(s, "Body", t, "kit/cyl12", {0, 0.095f, 0}, {0.085f, 0.19f, 0.085f}, c0);
      Part(s, "Shoulder", t, "kit/frustum", {0, 0.215f, 0}, {0.085f, 0.05f, 0.085f}, c0);
      Part(s, "Cap", t, "kit/cyl12", {0, 0.255f, 0}, {0.034f, 0.03f, 0.034f}, c1);
      // Slightly wider than the body, 0.089 against 0.085, so that the label lies outside its
      // surface instead of being hidden in it.
      Part(s, "Label", t, "kit/cyl12", {0, 0.1f, 0}, {0.089f, 0.085f, 0.089f}, Shade(c1, 1.1f));
      break;
    case ModelKind::Can:
      Part(s, "Body", t, "kit/cyl12", {0, 0.062f, 0}, {0.068f, 0.124f, 0.068f}, c0);
      Part(s, "Rim", t, "kit/cyl12", {0, 0.128f, 0}, {0.06f, 0.008f, 0.06f}, Colours().metal);
      Part(s, "Band", t, "kit/cyl12", {0, 0.06f, 0}, {0.071f, 0.04f, 0.071f}, c1);
      break;
    case ModelKind::Carton:
      Part(s, "Body", t, "box", {0, 0.095f, 0}, {0.078f, 0.19f, 0.078f}, c0);
      Part(s, "Top", t, "kit/gable", {0, 0.215f, 0}, {0.078f, 0.05f, 0.078f}, c0);
      Part(s, "Label", t, "box", {0, 0.1f, 0}, {0.081f, 0.075f, 0.081f}, c1);
      Part(s, "Spout", t, "kit/cyl8", {0.02f, 0.23f, 0.02f}, {0.018f, 0.022f, 0.018f}, c2);
      break;
    case ModelKind::Bag:
      Part(s, "Body", t, "kit/pillow", {0, 0.12f, 0}, {0.17f, 0.24f, 0.075f}, c0);
      // The label's front face lies at 0.034 + 0.006 = 0.04, just beyond the bag's half depth of
      // 0.0375.
      Part(s, "Label", t, "box", {0, 0.115f, 0.034f}, {0.1f, 0.085f, 0.012f}, c1);
      Part(s, "Crimp", t, "box", {0, 0.232f, 0}, {0.16f, 0.012f, 0.016f}, Shade(c0, 0.8f));
      break;
    case ModelKind::Jar:
      Part(s, "Body", t, "kit/cyl12", {0, 0.05f, 0}, {0.095f, 0.1f, 0.095f}, c0);
      Part(s, "Lid", t, "kit/cyl12", {0, 0.112f, 0}, {0.1f, 0.026f, 0.1f}, c1);
      Part(s, "Label", t, "kit/cyl12", {0, 0.05f, 0}, {0.098f, 0.05f, 0.098f}, Shade(c1, 1.25f));
      break;
    case ModelKind::Box:
    // A kind without a case of its own is also drawn as a box.
    default:
      Part(s, "Body", t, "box", {0, 0.1f, 0}, {0.14f, 0.2f, 0.055f}, c0);
      Part(s, "Front", t, "box", {0, 0.11f, 0.026f}, {0.11f, 0.09f, 0.008f}, c1);
      Part(s, "Stripe", t, "box", {0, 0.185f, 0}, {0.142f, 0.02f, 0.057f}, c2);
      break;
  }
  return u;
}

// ---- furniture ----

void BuildRow(Scene& s, FurnitureTemplate& f, int r, const FurnitureShape& shape) {
  // The order of the row's children is fixed: 0 slots, 1 selection marker, 2 eraser marker, 3
  // arrow, 4 price tag. WireFurniture and PricePanel::Open fetch them by these numbers, so a new
  // child may only be added after the tag.
  const vec3 tagPos = shape.priceTags[static_cast<std::size_t>(r)];
  GameObject* row = Group(s, "Row" + std::to_string(r), f.root->transform(), shape.rows[static_cast<std::size_t>(r)]);
  Volume(row, shape.triggerCenter, shape.triggerSize, true);
  f.rows[r] = row;
  Transform* t = row->transform();
  GameObject* slots = Group(s, "Slots", t, shape.slotsAt);
  for (int i = 0; i < shape.slotsPerRow; ++i) {
    // Centres the slots on the row: four slots with a span of 0.2 stand at -0.3, -0.1, 0.1 and
    // 0.3.
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(shape.slotsPerRow - 1)) * shape.slotSpan;
    GameObject* slot = Group(s, "Slot" + std::to_string(r) + "_" + std::to_string(i), slots->transform(), {x, 0, 0},
                             vec3(0.f), vec3(kShelfSlotScale));
    f.slots[r].push_back(slot->transform());
  }
  // 1: selection marker, a glowing strip along the row's front.
  GameObject* toggle = Group(s, "Toggle", t, {0, 0.004f, shape.triggerCenter.z + shape.triggerSize.z * 0.5f - 0.03f});
  Glow(Part(s, "Strip", toggle->transform(), "box", {0, 0, 0}, {shape.triggerSize.x, 0.014f, 0.024f},
            Colours().selection),
       {0.1f, 0.8f, 0.3f});
  // The strip starts hidden; WireFurniture hands this object to the row as its ToggleShelf.
  toggle->SetActive(false);
  // 2: eraser marker.
  Group(s, "Eraser", t)->SetActive(false);
  // 3: tutorial arrow pointing down at the row.
  HintArrow(s, "arrow", t, {0, shape.triggerSize.y + 0.12f, tagPos.z}, {0.035f, 0.1f, 0.035f}, {0.09f, 0.08f, 0.05f},
            0.09f);
  // 4: price tag; its volume stands proud of the row's so that aiming at it finds it first.
  GameObject* tag = Group(s, "PriceTag", t, tagPos);
  // The volume reaches from 0.008 behind the tag's origin to 0.032 in front of it. StandTagProud
  // moves it further forward where the row's volume is deeper.
  Volume(tag, {0, 0, 0.012f}, {0.17f, 0.075f, 0.04f}, true);
  // The canvas reads from its -Z side; the tag faces +Z with the unit.
  GameObject* canvas =
      uikit::WorldCanvas(s, "PriceBG", tag->transform(), {0, 0, 0.0065f}, {0, 180, 0}, {160, 66}, {0.16f, 0.066f});
  // Made after the canvas, so that the canvas stays the tag's child 0. The plate's face lies at
  // 0.005 and the canvas at 0.0065, which keeps the text just clear of it.
  Part(s, "Plate", tag->transform(), "box", {0, 0, 0}, {0.16f, 0.066f, 0.01f}, vec4(1, 0.97f, 0.72f, 1));
  engine::Text* price = uikit::Label(s, "PriceText", canvas->transform(), "", 44, vec4(0.1f, 0.12f, 0.2f, 1),
                                     engine::UiTextAlign::MiddleCenter, true);
  f.priceTags[r] = tag;
  f.priceTexts[r] = price;
}

// The visible model of each kind, in the unit's space; the shape gives its measures.
void DressShelf(Scene& s, Transform* b, const FurnitureShape& shape, vec4 metal, vec4 accent) {
  // `y0` is the height of the unit's underside, so a part as tall as the unit is centred at y0 + H
  // / 2. Moving a side panel in by half its thickness keeps its outer face on the unit's measure.
  const float W = shape.size.x, H = shape.size.y, D = shape.size.z, y0 = shape.bottom;
  Part(s, "SideL", b, "box", {-W * 0.5f + 0.025f, y0 + H * 0.5f, 0}, {0.05f, H, D}, accent);
  Part(s, "SideR", b, "box", {W * 0.5f - 0.025f, y0 + H * 0.5f, 0}, {0.05f, H, D}, accent);
  // Narrower by 0.1, the two side panels of 0.05 each, so that it fits between them.
  Part(s, "Back", b, "box", {0, y0 + H * 0.5f, -D * 0.5f + 0.015f}, {W - 0.1f, H, 0.03f}, Shade(metal, 0.92f));
  Part(s, "Plinth", b, "box", {0, y0 + 0.05f, 0.01f}, {W, 0.1f, D}, Shade(accent, 0.7f));
  for (int r = 0; r < 4; ++r) {
    const float y = shape.rows[static_cast<std::size_t>(r)].y;
    Part(s, "Board" + std::to_string(r), b, "box", {0, y, 0.005f}, {W - 0.1f, 0.025f, D - 0.03f}, Colours().shelfBoard);
    // Covers the board's front edge, from 0.05 below the row's height to 0.01 above it, and stands
    // 0.001 beyond the unit's depth.
    Part(s, "Lip" + std::to_string(r), b, "box", {0, y - 0.02f, D * 0.5f - 0.006f}, {W - 0.1f, 0.06f, 0.014f}, metal);
  }
  Part(s, "Top", b, "box", {0, y0 + H - 0.012f, 0}, {W, 0.025f, D}, accent);
}

void DressFridge(Scene& s, Transform* b, const FurnitureShape& shape, vec4 shell, vec4 accent) {
  const float W = shape.size.x, H = shape.size.y, D = shape.size.z, y0 = shape.bottom;
  Part(s, "SideL", b, "box", {-W * 0.5f + 0.03f, y0 + H * 0.5f, 0}, {0.06f, H, D}, shell);
  Part(s, "SideR", b, "box", {W * 0.5f - 0.03f, y0 + H * 0.5f, 0}, {0.06f, H, D}, shell);
  Part(s, "Back", b, "box", {0, y0 + H * 0.5f, -D * 0.5f + 0.02f}, {W - 0.12f, H, 0.04f}, Shade(shell, 0.9f));
  Part(s, "Base", b, "box", {0, y0 + 0.07f, 0}, {W, 0.14f, D}, Shade(accent, 0.75f));
  Part(s, "Roof", b, "box", {0, y0 + H - 0.04f, 0}, {W, 0.08f, D}, shell);
  Glow(Part(s, "Light", b, "box", {0, y0 + H - 0.09f, 0.05f}, {W - 0.16f, 0.02f, 0.05f}, vec4(1, 1, 1, 1)),
       {0.9f, 0.95f, 1.f});
  for (int r = 0; r < 4; ++r)
    Part(s, "Shelf" + std::to_string(r), b, "box", {0, shape.rows[static_cast<std::size_t>(r)].y, 0},
         {W - 0.12f, 0.02f, D - 0.06f}, vec4(0.75f, 0.8f, 0.85f, 1));
  // Two glass doors in frames.
  for (int d = 0; d < 2; ++d) {
    // For a width of 1.2 the door centres are at -0.285 and 0.285. Each door is 0.55 wide, which
    // leaves a gap of 0.02 in the middle.
    const float x = (d == 0 ? -1.f : 1.f) * (W * 0.25f - 0.015f);
    // The opening runs from the base's top at 0.14 to the roof's underside at H - 0.08. The door
    // is 0.02 lower than that, 0.01 at each end.
    Part(s, "Door" + std::to_string(d), b, "box", {x, y0 + 0.14f + (H - 0.22f) * 0.5f, D * 0.5f - 0.005f},
         {W * 0.5f - 0.05f, H - 0.24f, 0.012f}, Colours().caseGlass);
    // A quarter of the door's offset puts the two handles side by side near the middle gap.
    Part(s, "Handle" + std::to_string(d), b, "box", {x * 0.25f, y0 + 0.75f, D * 0.5f + 0.02f}, {0.02f, 0.3f, 0.02f},
         Colours().metal);
  }
}

void DressFreezer(Scene& s, Transform* b, const FurnitureShape& shape, vec4 shell, vec4 accent) {
  const float W = shape.size.x, H = shape.size.y, D = shape.size.z, y0 = shape.bottom;
  // Each wall is moved in by half this thickness, so the outer faces match the unit's measures.
  const float wall = 0.06f;
  Part(s, "Bottom", b, "box", {0, y0 + 0.07f, 0}, {W, 0.14f, D}, Shade(accent, 0.75f));
  Part(s, "Front", b, "box", {0, y0 + H * 0.5f, D * 0.5f - wall * 0.5f}, {W, H, wall}, shell);
  Part(s, "BackWall", b, "box", {0, y0 + H * 0.5f, -D * 0.5f + wall * 0.5f}, {W, H, wall}, shell);
  Part(s, "SideL", b, "box", {-W * 0.5f + wall * 0.5f, y0 + H * 0.5f, 0}, {wall, H, D}, shell);
  Part(s, "SideR", b, "box", {W * 0.5f - wall * 0.5f, y0 + H * 0.5f, 0}, {wall, H, D}, shell);
  Part(s, "Band", b, "box", {0, y0 + 0.3f, D * 0.5f + 0.004f}, {W - 0.02f, 0.1f, 0.01f}, accent);
  // Rests on the bottom block, whose top is at 0.14, and stops at the inner faces of the walls.
  Part(s, "Inside", b, "box", {0, y0 + 0.145f, 0}, {W - 2 * wall, 0.01f, D - 2 * wall}, vec4(0.82f, 0.93f, 1.f, 1));
  Part(s, "Rim", b, "box", {0, y0 + H + 0.005f, 0}, {W, 0.012f, D}, vec4(0.6f, 0.66f, 0.72f, 0.999f));
  // The glass covers only the rear part, from 0.47 of the depth behind the centre to 0.03 in front
  // of it, and leaves the front open.
  Part(s, "Lid", b, "box", {0, y0 + H + 0.02f, -D * 0.22f}, {W - 0.04f, 0.012f, D * 0.5f}, Colours().caseGlass);
}

// One unit of furniture: volume, four rows, the body dressed for its kind, the header sign, then
// the customer's standing point, the ghost and the indicator anchor (children 5 to 7).
FurnitureTemplate BuildFurniture(Scene& s, Transform* parent, const ProductDef& p) {
  const SceneLook& look = Look();
  // Kinds other than fridge and freezer take the shelf's measures, and the shelf's body further
  // down.
  const FurnitureShape& shape = p.kind == ModelKind::Fridge    ? look.fridge
                                : p.kind == ModelKind::Freezer ? look.freezer
                                                               : look.shelf;
  FurnitureTemplate f;
  // Points into the caller's catalogue, which therefore has to outlive the template.
  f.product = &p;
  f.root = Group(s, p.templateName, parent);
  const vec4 frame = p.Colour(0), accent = p.Colour(1);
  Volume(f.root, shape.volumeCenter, shape.volumeSize);
  // The rows are made first, so they are children 0 to 3 and the body is child 4. The three groups
  // after the body depend on this for their own places.
  for (int r = 0; r < 4; ++r) BuildRow(s, f, r, shape);
  GameObject* body = Group(s, "Body", f.root->transform());
  Transform* b = body->transform();
  if (p.kind == ModelKind::Fridge)
    DressFridge(s, b, shape, frame, accent);
  else if (p.kind == ModelKind::Freezer)
    DressFreezer(s, b, shape, frame, accent);
  else
    DressShelf(s, b, shape, frame, accent);
  Part(s, "Header", b, "box", shape.headerAt, {shape.headerSize.x, shape.headerSize.y, 0.035f}, accent);
  // Stands 0.02 in front of the header's centre, just outside the plate's half thickness of
  // 0.0175. A shape without a text of its own shows the category's name.
  WorldText(s, "HeaderText", b, shape.headerAt + vec3(0, 0, 0.02f),
            shape.headerText.empty() ? std::string(CategoryName(p.category)) : shape.headerText,
            shape.headerSize.y * 0.62f, {0, 180, 0});
  // The post runs from 0.05 below the chest's top to 0.25 above it and carries the header over the
  // low unit.
  if (p.kind == ModelKind::Freezer)
    Part(s, "SignPost", b, "box", {0, shape.bottom + shape.size.y + 0.1f, shape.headerAt.z}, {0.03f, 0.3f, 0.02f},
         Colours().metal);
  Transform* t = f.root->transform();
  // 5: where customers stand, facing the unit.
  f.pointTarget = Group(s, "PointTarget", t, shape.pointTarget, {0, 180, 0});
  // 6: ghost model for moving the unit, outside the aiming rays.
  f.ghost = Group(s, "Ghost", t);
  const vec3 ghostCentre{0, shape.bottom + shape.size.y * 0.5f, 0};
  Part(s, "Shape", f.ghost->transform(), "box", ghostCentre, shape.size, vec4(0.45f, 0.85f, 1.f, 0.35f));
  // Created disabled, so that the hidden ghost adds no second volume where the unit already
  // stands.
  Volume(f.ghost, ghostCentre, shape.size)->SetEnabled(false);
  // 7: over the top, for the tutorial pointer.
  f.indicatorAnchor = Group(s, "IndicatorAnchor", t, {0, shape.indicatorY, 0});
  SetLayer(f.root, layers::kFurniture);
  // The ghost is a child of the root, so its layer is set after the root's and is the one that
  // stays.
  SetLayer(f.ghost, layers::kHeld);
  f.ghost->SetActive(false);
  return f;
}

// ---- boxes ----

void Tape(Scene& s, Transform* t, vec3 size) {
  // The strip is 0.004 longer than the box, so 0.002 shows beyond each end, and it sinks 0.001
  // into the top so that no gap is seen.
  Part(s, "Tape", t, "box", {0, size.y * 0.5f + 0.002f, 0}, {0.07f, 0.006f, size.z + 0.004f}, Colours().tape);
}

// A delivery box's root: its volume and body, and the empty "Model" its look goes under.
BoxTemplate BoxBody(Scene& s, Transform* parent, std::string name, vec3 size, float mass) {
  // The volume is centred on the root, so a box's origin is its middle and its floor lies at minus
  // half its height, unlike the product units, which stand on their origin.
  BoxTemplate b;
  b.root = Group(s, std::move(name), parent);
  Volume(b.root, {0, 0, 0}, size);
  auto* body = b.root->AddComponent<engine::Rigidbody>();
  body->mass = mass;
  body->angularDrag = 0.3f;
  // The look has a node of its own below the root, so that WireBox can hand it to ToviBox apart
  // from the volume and the body.
  b.model = Group(s, "Model", b.root->transform());
  return b;
}

// A small box: open-top body with two flaps on hinges and eight slots on its floor.
BoxTemplate BuildSmallBox(Scene& s, Transform* parent) {
  // BuildDropMarker repeats these measures for its ghost, so change both together.
  const vec3 size{0.62f, 0.36f, 0.44f};
  BoxTemplate b = BoxBody(s, parent, "Interactive Box", size, 2.f);
  Transform* m = b.model->transform();
  const float w = 0.015f;
  auto card = [&](const std::string& n, vec3 pos, vec3 sz, float shade) {
    MeshRenderer* r = Part(s, n, m, "box", pos, sz, Shade(Colours().cardboard, shade));
    r->material.mainTexture = "kit/cardboard";
  };
  card("Floor", {0, -size.y * 0.5f + w * 0.5f, 0}, {size.x, w, size.z}, 0.9f);
  card("Front", {0, 0, size.z * 0.5f - w * 0.5f}, {size.x, size.y, w}, 1.f);
  card("Back", {0, 0, -size.z * 0.5f + w * 0.5f}, {size.x, size.y, w}, 1.f);
  // The side walls are shorter by two wall thicknesses, 0.44 - 0.03 = 0.41, and fit between front
  // and back without overlapping them.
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
    // The sign puts each hinge on its own long edge and lets the flap reach inwards from there.
    // The front flap covers z from 0.218 down to 0.002, the back flap mirrors it, and together
    // they close the opening.
    const float sgn = side == 0 ? 1.f : -1.f;
    GameObject* hinge =
        Group(s, side == 0 ? "LidFront" : "LidBack", b.root->transform(), {0, size.y * 0.5f, sgn * size.z * 0.5f});
    MeshRenderer* flap = Part(s, "Flap", hinge->transform(), "box", {0, 0.004f, -sgn * size.z * 0.25f},
                              {size.x - 0.01f, 0.008f, size.z * 0.5f - 0.004f}, Shade(Colours().cardboard, 1.05f));
    flap->material.mainTexture = "kit/cardboard";
  }
  auto* anim = b.root->AddComponent<engine::Animation>();
  // The clips find the hinges by these names, so the names must match the groups made above. The
  // flaps lie in opposite directions, which is why their angles have opposite signs; 115 degrees
  // takes each one past upright.
  auto open = engine::Poses::Hinge("LidFront", {0, 0, 0}, {-115, 0, 0});
  auto openB = engine::Poses::Hinge("LidBack", {0, 0, 0}, {115, 0, 0});
  auto close = engine::Poses::Hinge("LidFront", {-115, 0, 0}, {0, 0, 0});
  auto closeB = engine::Poses::Hinge("LidBack", {115, 0, 0}, {0, 0, 0});
  // One clip moves both flaps. It captures the two poses by value because it is played long after
  // these locals are gone.
  anim->AddClip(
      engine::AnimationClip::Make("Open", 0.35f, [open, openB](const engine::PoseContext& c, engine::Pose& p) {
        open(c, p);
        openB(c, p);
      }));
  anim->AddClip(
      engine::AnimationClip::Make("Close", 0.35f, [close, closeB](const engine::PoseContext& c, engine::Pose& p) {
        close(c, p);
        closeB(c, p);
      }));
  // The slots' origin is the upper side of the floor: -0.18 + 0.015 = -0.165.
  GameObject* slots = Group(s, "Slots", b.root->transform(), {0, -size.y * 0.5f + w, 0});
  for (int i = 0; i < 8; ++i) {
    // Slots 0 to 3 form the front line and 4 to 7 the back one, both at x = -0.21, -0.07, 0.07 and
    // 0.21. Slot 5, for example, is at x = -0.07, z = -0.095.
    const float x = (static_cast<float>(i % 4) - 1.5f) * 0.14f;
    const float z = (i < 4 ? 1.f : -1.f) * 0.095f;
    b.slots.push_back(
        Group(s, "Slot" + std::to_string(i), slots->transform(), {x, 0, z}, vec3(0.f), vec3(kBoxSlotScale))
            ->transform());
  }
  // The product's icon printed on both long sides (set when a box starts).
  for (int side = 0; side < 2; ++side) {
    // The printed mark ends 0.002 outside the wall, so the icon at 0.0035 stays in front of it. A
    // canvas reads from its -Z side, hence the half turn for the front face.
    const float z = (side == 0 ? 1.f : -1.f) * (size.z * 0.5f + 0.0035f);
    GameObject* face = uikit::WorldCanvas(s, side == 0 ? "IconFront" : "IconBack", b.root->transform(), {0.19f, 0.f, z},
                                          {0, side == 0 ? 180.f : 0.f, 0}, {200, 200}, {0.17f, 0.17f});
    GameObject* icon = uikit::Node(s, "Icon", face->transform());
    uikit::Rect(icon)->Stretch({8, 8}, {8, 8});
    b.iconFaces.push_back(uikit::Fill(icon, vec4(1.f), 20));
  }
  SetLayer(b.root, layers::kDeliveryBox);
  return b;
}

// Unlike the small box it has no slots, flaps or icon faces. Its content shows only as the icon on
// its one canvas, and the slot and face lists that WireBox copies stay empty.
BoxTemplate BuildBigBox(Scene& s, Transform* parent) {
  const vec3 size{1.15f, 1.0f, 0.78f};
  BoxTemplate b = BoxBody(s, parent, "BigBox", size, 6.f);
  Transform* m = b.model->transform();
  MeshRenderer* shell = Part(s, "Shell", m, "box", {0, 0, 0}, size, Colours().cardboard);
  shell->material.mainTexture = "kit/cardboard";
  shell->material.mainTextureScale = {2, 2};
  Tape(s, m, size);
  // Hangs down from the top edge, covering heights 0.32 to 0.5, and so continues the strip that
  // Tape lays over the top.
  Part(s, "TapeFront", m, "box", {0, size.y * 0.5f - 0.09f, size.z * 0.5f + 0.002f}, {0.07f, 0.18f, 0.004f},
       Colours().tape);
  Part(s, "TapeBack", m, "box", {0, size.y * 0.5f - 0.09f, -size.z * 0.5f - 0.002f}, {0.07f, 0.18f, 0.004f},
       Colours().tape);
  // Handling marks in the corners of the long sides.
  for (int side = 0; side < 2; ++side) {
    const float z = (side == 0 ? 1.f : -1.f) * (size.z * 0.5f + 0.002f);
    Part(s, side == 0 ? "ArrowsFront" : "ArrowsBack", m, "box", {size.x * 0.36f, size.y * 0.3f, z},
         {0.12f, 0.2f, 0.002f}, vec4(0.2f, 0.22f, 0.28f, 1));
  }
  // The icon of the furniture inside shows on the side facing -Z (child 0 of "Canvas").
  b.canvas = uikit::WorldCanvas(s, "Canvas", b.root->transform(), {-0.12f, -0.05f, -size.z * 0.5f - 0.006f}, {0, 0, 0},
                                {300, 300}, {0.5f, 0.5f});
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
  // Has the measures of the small box. Its centre is 0.19 above the floor and its half height
  // 0.18, so it hovers 0.01 clear of the ground.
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
    // Ten puffs stand 36 degrees apart. Radius and size repeat every three and the height every
    // two, which makes the ring look uneven: puff 4 sits at 144 degrees with radius 0.38, height
    // 0.05 and size 0.12.
    const float a = 6.2831853f * static_cast<float>(i) / 10.f;
    const float r = 0.32f + 0.06f * static_cast<float>(i % 3);
    Part(s, "Dust" + std::to_string(i), g->transform(), "kit/sphere",
         {r * std::cos(a), 0.05f + 0.03f * (i % 2), r * std::sin(a)}, vec3(0.09f + 0.03f * static_cast<float>(i % 3)),
         vec4(0.93f, 0.9f, 0.84f, 0.6f));
  }
  SetLayer(g, layers::kHeld);
  return g;
}

// Picks the outline of a generated icon. Bottles and boxes share the rounded one, so there only
// the colour and the initials tell products apart.
engine::IconShape ShapeFor(ModelKind k) {
  switch (k) {
    case ModelKind::Bottle:
      return engine::IconShape::Rounded;
    case ModelKind::Can:
      return engine::IconShape::Circle;
    case ModelKind::Carton:
      return engine::IconShape::Square;
    case ModelKind::Bag:
      return engine::IconShape::Diamond;
    case ModelKind::Jar:
      return engine::IconShape::Hexagon;
    case ModelKind::Box:
      return engine::IconShape::Rounded;
    default:
      return engine::IconShape::Square;
  }
}

}  // namespace

void RegisterProductIcons(const Catalogue& catalogue) {
  for (const ProductDef* p : catalogue.All()) {
    // A sprite already registered under the name is kept, so a generated icon only fills a gap.
    if (engine::Sprites::Exists(p->icon)) continue;
    // The body colour unless it is too pale to carry white letters.
    vec4 c = p->Colour(0);
    // A white body has a brightness of 1.0 and gives way to the product's second colour. If that
    // is too pale as well, or there is none, the next line darkens the colour instead.
    if (Luma(c) > 0.78f && p->colors.size() > 1) c = p->Colour(1);
    if (Luma(c) > 0.78f) c = Shade(c, 0.6f);
    engine::IconSpec layout;
    layout.shape = ShapeFor(p->kind);
    // Adding 0.5 rounds to the nearest step when the value is cut to a byte: 0.5 becomes 128. The
    // clamp comes first because a value above 1 would not fit into the byte.
    layout.rgb = glm::u8vec3(glm::clamp(vec3(c), 0.f, 1.f) * 255.f + 0.5f);
    layout.initials = p->initials;
    // The lambda runs later, when the icon is first needed, so it keeps its own copy of the
    // layout.
    engine::Sprites::RegisterLazy(p->icon, [layout] { return engine::MakeIcon(layout, 128); });
  }
}

PrefabSet BuildPrefabs(Scene& s, const Catalogue& catalogue) {
  RegisterAssets();
  RegisterProductIcons(catalogue);
  PrefabSet set;
  set.templatesRoot = s.CreateGameObject("Templates");
  // Switched off before anything is built below it, so that the templates are not active in the
  // scene themselves.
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
  for (const CatalogueTab& tab : catalogue.tabs) {
    // One list for each tab, empty tabs included, so that tabNames and tabs keep the same indices.
    std::vector<ShopItem> items;
    for (const ProductDef& p : tab.products) {
      GameObject* tpl = nullptr;
      if (p.IsFurniture()) {
        FurnitureTemplate f = BuildFurniture(s, furniture->transform(), p);
        tpl = f.root;
        set.furniture.push_back(f);
      } else {
        tpl = BuildUnit(s, units->transform(), p);
        // For a name listed twice the first entry stays, which agrees with Item and its search
        // from the first tab on.
        set.unitTemplates.emplace(p.name, tpl);
      }
      // The record keeps its template, so an order line made from it knows what to create.
      items.push_back(p.ToShopItem(tpl));
    }
    set.tabNames.push_back(tab.name);
    set.tabs.push_back(std::move(items));
  }
  return set;
}

// Searches by product name, first among the units and then among the furniture. Null when no
// product has the name.
GameObject* PrefabSet::TemplateOf(std::string_view productName) const {
  if (auto it = unitTemplates.find(productName); it != unitTemplates.end()) return it->second;
  for (const FurnitureTemplate& f : furniture)
    if (f.product->name == productName) return f.root;
  return nullptr;
}

// Searches by the name of the template object, not by the product's name as TemplateOf does. The
// result points into the `furniture` vector and is valid only until that vector changes.
const FurnitureTemplate* PrefabSet::Furniture(std::string_view templateName) const {
  for (const FurnitureTemplate& f : furniture)
    if (f.root->name == templateName) return &f;
  return nullptr;
}

const ShopItem* PrefabSet::Item(std::string_view productName) const {
  for (const auto& tab : tabs)
    for (const ShopItem& i : tab)
      if (i.NameItem == productName) return &i;
  return nullptr;
}

namespace {

// Serves both box sizes; every box gets the same drop marker and drop effect.
void WireBox(const BoxTemplate& b, const PrefabSet& prefabs) {
  if (!b.root) return;
  auto* box = b.root->AddComponent<ToviBox>();
  box->Slots.assign(b.slots.begin(), b.slots.end());
  box->RenderObject = b.model;
  box->InterractiveBox = prefabs.dropMarker;
  box->ExplosionEffect = prefabs.dropEffect;
  box->IconFaces.assign(b.iconFaces.begin(), b.iconFaces.end());
  // A box's category is its product's, set when it starts.
  b.root->AddComponent<ItemType>();
}

// Aiming at a price tag must find the tag before the row's own volume, also from above, where the
// volume of the row below reaches up over the tag: the tag's volume stands in front of the row's.
void StandTagProud(GameObject* row, GameObject* tag) {
  auto* rowVolume = row ? row->GetComponent<BoxCollider>() : nullptr;
  auto* tagVolume = tag ? tag->GetComponent<BoxCollider>() : nullptr;
  if (!rowVolume || !tagVolume) return;
  // Both fronts are measured in the row's space, which works because the tag is neither turned nor
  // scaled in its row. With the row's front at 0.30, a tag at 0.28 has its front at 0.28 + 0.012 +
  // 0.02 = 0.312. It must reach 0.32, so its volume moves forward by 0.008.
  const float rowFront = rowVolume->center.z + rowVolume->size.z * 0.5f;
  const float tagFront = tag->transform()->localPosition().z + tagVolume->center.z + tagVolume->size.z * 0.5f;
  constexpr float kAhead = 0.02f;
  if (tagFront < rowFront + kAhead) tagVolume->center.z += rowFront + kAhead - tagFront;
}

void WireFurniture(const FurnitureTemplate& f) {
  if (!f.root) return;
  auto* ref = f.root->AddComponent<ToviReference>();
  ref->Interactable = f.ghost;
  auto* type = f.root->AddComponent<ItemType>();
  // Converts by number, so the catalogue's categories must keep the same order as ItemTypeEnum: 0
  // Sweet, 1 General, 2 Snacks.
  if (f.product) type->itemType = static_cast<ItemTypeEnum>(static_cast<int>(f.product->category));
  auto* shelf = f.root->AddComponent<ToviShelf>();
  if (f.pointTarget) shelf->PointTarget = f.pointTarget->transform();
  for (std::size_t r = 0; r < f.rows.size(); ++r) {
    GameObject* rowObject = f.rows[r];
    // A missing row is skipped, not stored as an empty entry, so Shelfs may be shorter than the
    // template's row list.
    if (!rowObject) continue;
    auto* row = rowObject->AddComponent<TriggerShelf>();
    row->SlotsMenu.assign(f.slots[r].begin(), f.slots[r].end());
    // The row's children by the template's order: 1 the selection marker, 2 the eraser marker.
    if (rowObject->transform()->childCount() > 2) {
      row->ToggleShelf = rowObject->transform()->GetChild(1)->gameObject();
      row->EraserShelf = rowObject->transform()->GetChild(2)->gameObject();
    }
    if (f.priceTexts[r]) row->Prices.emplace_back(f.priceTexts[r]);
    StandTagProud(rowObject, f.priceTags[r]);
    shelf->Shelfs.emplace_back(row);
  }
}

}  // namespace

// Call it once, after BuildPrefabs and before copying any template: copies made earlier lack these
// components, and a second call would add them all again.
void WireStock(PrefabSet& prefabs, ToviMods* mods) {
  WireBox(prefabs.BoxSmall, prefabs);
  WireBox(prefabs.BoxLarg, prefabs);
  for (FurnitureTemplate& f : prefabs.furniture) WireFurniture(f);
  if (mods) {
    mods->BoxSmall = prefabs.BoxSmall.root;
    mods->BoxLarg = prefabs.BoxLarg.root;
    // The catalogue takes the tabs by value, so the PrefabSet keeps its own records and Item still
    // works afterwards.
    ShopCatalogue::Bind(mods->gameObject(), prefabs.tabs);
  }
}

BinLayout BuildTrashBin(Scene& s, const ShopPlan& plan, Transform* shop, NavInputs& nav) {
  BinLayout L;
  GameObject* bin = Group(s, "TrashBin", shop, plan.trashBin.position, {0, plan.trashBin.yaw, 0});
  Transform* t = bin->transform();
  const vec4 green{0.18f, 0.6f, 0.32f, 1}, darkGreen{0.13f, 0.45f, 0.25f, 1};
  // The bin's mouth: the volume boxes are thrown into and the one the aim finds first.
  L.BoxDestroyer = Group(s, "BoxDestroyer", t);
  Volume(L.BoxDestroyer, {0, 0.6f, 0}, {0.95f, 1.2f, 0.95f}, true);
  Transform* bt = L.BoxDestroyer->transform();
  GameObject* body = Group(s, "BinBody", bt);
  Part(s, "Tub", body->transform(), "kit/cyl12", {0, 0.45f, 0}, {0.78f, 0.9f, 0.78f}, green);
  Part(s, "Band", body->transform(), "kit/cyl12", {0, 0.8f, 0}, {0.8f, 0.08f, 0.8f}, darkGreen);
  Part(s, "Mark", body->transform(), "box", {0, 0.5f, -0.39f}, {0.22f, 0.22f, 0.01f}, vec4(1, 1, 1, 1));
  // The body's own volume lies inside the mouth's, 0.72 wide against 0.95 and 0.9 high against
  // 1.2, so an aim from outside meets the mouth first.
  Volume(body, {0, 0.45f, 0}, {0.72f, 0.9f, 0.72f});
  nav.Blocking(body);
  // The lid, hinged at the back edge; its animator opens and closes it.
  GameObject* lid = Group(s, "BodyCap", bt, {0, 0.9f, 0.39f});
  // The group's origin is the hinge at the tub's back edge. Moving the disc by -0.39 brings it
  // back over the tub, so that turning the group lifts it like a lid.
  Part(s, "Lid", lid->transform(), "kit/cyl12", {0, 0.02f, -0.39f}, {0.8f, 0.04f, 0.8f}, darkGreen);
  Part(s, "Knob", lid->transform(), "box", {0, 0.06f, -0.7f}, {0.16f, 0.04f, 0.06f}, Colours().darkSteel);
  // Built on the first call and then shared by every bin made later; each lid has its own
  // Animator.
  static std::shared_ptr<engine::AnimatorController> lidController = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    auto& base = c->AddLayer("Base");
    base.AddState("Closed", 1.f, engine::Poses::Hinge("", {0, 0, 0}, {0, 0, 0}), true);
    base.AddState("OpenLid", 0.4f, engine::Poses::Hinge("", {0, 0, 0}, {-105, 0, 0}));
    // Starts at the angle where OpenLid ends, so the lid does not jump when closing follows a
    // finished opening.
    base.AddState("CloseLid01", 0.4f, engine::Poses::Hinge("", {-105, 0, 0}, {0, 0, 0}));
    return c;
  }();
  lid->AddComponent<engine::Animator>()->SetController(lidController);
  L.binLids.push_back(lid);
  // The player opens the lid by walking up to the bin.
  L.TriggerTrash = Group(s, "TriggerTrash", bt, {0, 0.15f, -0.9f});
  // Covers the floor on the marked side of the bin, from 0.1 to 1.7 in front of its centre, and
  // reaches only 0.3 high.
  Volume(L.TriggerTrash, vec3(0.f), {2.2f, 0.3f, 1.6f}, true);
  // A sign over the bin.
  // Over the bin, turned to the player wherever they come from; far enough from the wall behind
  // to turn side-on without reaching into it.
  engine::TextMesh* sign = WorldText(s, "BinSign", t, {0, 1.9f, -0.2f}, Look().Text("binSign"), 0.2f, {0, 0, 0}, true);
  sign->color = darkGreen;
  sign->gameObject()->AddComponent<TextCameraFocus>();
  return L;
}

// The result has to keep the shape PricePanel relies on: the confirm button is the first one
// found, the labels sit in the frame's second child, and each label has the exact name SetLabel
// looks for.
PricePanelLayout BuildPricePanel(Scene& s, Transform* canvas) {
  using namespace uikit;
  const Palette& c = Colours();
  PricePanelLayout L;
  GameObject* frame = nullptr;
  L.PanelPrices =
      FramePanel(s, "PanelPrices", canvas, Look().Text("pricePanelTitle"), c.gold, &L.pricesCloseButton, &frame);
  // What confirming a price costs in energy.
  GameObject* cost = Panel(s, "EnergyCost", frame->transform(), kBottom, {0, 40}, {320, 84}, c.panel, 42);
  GameObject* badge = Panel(s, "Badge", cost->transform(), kLeft, {8, 0}, {68, 68}, c.blue, 34);
  Label(s, "Glyph", badge->transform(), "E", 40, c.white, engine::UiTextAlign::MiddleCenter, true);
  L.EnergyOfPrice = Label(s, "EnergyOfPrice", cost->transform(), "1", 44, c.ink, engine::UiTextAlign::MiddleLeft, true);
  Rect(L.EnergyOfPrice->gameObject())->Stretch({92, 0}, {16, 0});

  // The confirm button first in the panel, the labels as the frame's second child.
  const std::vector<std::string>& lines = Look().List("pricePanelLines");
  // Entries 0 to 3 are the captions of the price lines and entry 4 is the confirm button's text. A
  // list that is too short gives empty texts instead of reading past its end.
  auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  GameObject* confirmArea = Node(s, "ConfirmArea", frame->transform());
  Rect(confirmArea)->Stretch();
  // Moved in front of the energy cost made earlier, so that the search in PricePanel::Open meets
  // this button before the minus and plus keys.
  confirmArea->transform()->SetSiblingIndex(0);
  L.confirmButton =
      PillButton(s, "ConfirmPrice", confirmArea->transform(), {1.f, 0.f}, {-40, 40}, {340, 100}, c.green, line(4));
  GameObject* content = Node(s, "Content", frame->transform());
  Rect(content)->Stretch({40, 150}, {40, 130});
  // LabelRoot takes the frame's child 1, so this place must not change.
  content->transform()->SetSiblingIndex(1);
  Transform* ct = content->transform();
  Panel(s, "Item Image", ct, kLeft, {40, 60}, {260, 260}, vec4(1.f), 30);
  // These are object names used for the look-up, not texts on the screen; the visible captions
  // come from `line`.
  const char* names[4] = {"Market Price", "Price", "Cost Price", "Profit Price"};
  const vec4 colours[4] = {c.ink, c.blue, c.ink, c.greenDark};
  for (std::size_t i = 0; i < 4; ++i) {
    GameObject* row = Node(s, std::string(names[i]) + "Line", ct);
    // The lines are 70 apart, at heights 150, 80, 10 and -60.
    Rect(row)->Place(kCenter, {150, 150.f - 70.f * static_cast<float>(i)}, {560, 70});
    // The profit line's caption turns green or red with its value.
    Label(s, i == 3 ? "ProfitPriceText" : std::string(names[i]) + "Caption", row->transform(), line(i), 38, c.inkSoft,
          engine::UiTextAlign::MiddleLeft);
    // The amount is a placeholder until PricePanel::Open fills in the real one.
    Label(s, names[i], row->transform(), "$0.00", 44, colours[i], engine::UiTextAlign::MiddleRight, true);
  }
  GameObject* track = Panel(s, "PriceSlider", ct, kBottom, {0, 20}, {900, 44}, vec4(0.82f, 0.84f, 0.88f, 1), 22);
  L.priceSlider = track->AddComponent<engine::Slider>();
  GameObject* fill = Node(s, "Fill", track->transform());
  Rect(fill)->Stretch();
  // The fill and the handle ignore the pointer, so that a press on them reaches the track, which
  // carries the slider.
  Fill(fill, c.gold, 22)->raycastTarget = false;
  L.priceSlider->fillRect = Rect(fill);
  GameObject* handleArea = Node(s, "HandleArea", track->transform());
  Rect(handleArea)->Stretch();
  GameObject* handle = Panel(s, "Handle", handleArea->transform(), kCenter, {0, 0}, {70, 70}, vec4(1.f), 35);
  if (auto* img = handle->GetComponent<engine::Image>()) img->raycastTarget = false;
  L.priceSlider->handleRect = Rect(handle);
  L.minusButton = RoundButton(s, "MinusButton", ct, kBottom, {-520, 10}, 96, c.red, "-", 60);
  L.plusButton = RoundButton(s, "PlusButton", ct, kBottom, {520, 10}, 96, c.green, "+", 60);
  return L;
}

// Lids without an Animator are left out, so Dumpset gets only entries it can play.
void WireBin(const BinLayout& bin) {
  if (!bin.TriggerTrash) return;
  auto* dumpset = bin.TriggerTrash->AddComponent<Dumpset>();
  for (GameObject* lid : bin.binLids)
    if (auto* a = lid ? lid->GetComponent<engine::Animator>() : nullptr) dumpset->BodyCap.emplace_back(a);
}

// `ui` must exist, while `controller` may be null; the slider and its two keys are then not
// connected.
void WirePricePanel(const PricePanelLayout& panel, ToviUI* ui, ToviController* controller) {
  ui->PanelPrices = panel.PanelPrices;
  ui->EnergyOfPrice = panel.EnergyOfPrice;
  if (controller) {
    controller->priceChnageSlider = panel.priceSlider;
    controller->plusButton = panel.plusButton;
    controller->minusButton = panel.minusButton;
  }
  // The click handler holds a reference it can check, so a click after the panel's end does
  // nothing. Closing this way only hides the panel; the price is stored by PricePanel::Confirm
  // alone.
  const engine::Ref<GameObject> prices(panel.PanelPrices);
  if (panel.pricesCloseButton)
    panel.pricesCloseButton->onClick.AddListener([prices] {
      if (prices) prices->SetActive(false);
    });
}

}  // namespace game
