/*
 * Turns a ShopPlan into scene objects in two passes, first the building shell and then its
 * dressing, each run by a short-lived builder. Both passes share only what the caller hands in:
 * the layout, which collects the root, doors, signs, anchors and paint panels, and the ground,
 * which is told which surfaces can be walked on and which block. The shell pass must come first
 * with the same layout, because it creates the root that the dressing hangs under. Areas in the
 * plan are two-dimensional, so their y is the world's z, with the street at the low end and the
 * storage room at the high end.
 */
#include "game/shop/ShopBuilder.h"

#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "game/kit/SceneLook.h"

namespace game {

using engine::DataReader;
using engine::DataValue;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Scene;
using engine::Transform;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using namespace modelkit;

// ---------------------------------------------------------------------------------------------
// Building

namespace {

// Works as a set of steps over shared references rather than as an object to keep: all lasting
// results go into L and ground_. The small helpers (Solid, Slab, WallX, PaintX) take world
// coordinates, which holds as long as the groups they hang under stay unmoved and unturned.
class Builder {
 public:
  // Keeps references to its arguments, so they must outlive the builder. The goods are needed by
  // the window display alone, hence the null default for the shell pass.
  Builder(Scene& s, const ShopPlan& p, ShopGround& ground, ShopLayout& layout, const ProductModels* goods = nullptr)
      : s_(s), p_(p), goods_(goods), ground_(ground), L(layout) {}

  // The root has to exist before the other steps, since each of them reaches it through Root().
  // Run this once per layout: Walls() appends its paint panels to the layout's list without
  // clearing it.
  void Building() {
    RegisterAssets();
    L.root = s_.CreateGameObject("Store");
    L.paint = p_.paint;
    ground_.root = Root();
    Lighting();
    Street();
    Floors();
    Walls();
    Ceilings();
    EntranceDoor();
    StorageDoor();
  }

  // Relies on Building() having filled L.root. The steps don't depend on one another, but
  // Anchors() appends to the layout's lists, so a second run would double every spot in them.
  void Dressing() {
    WindowDisplay();
    Signage();
    Decor();
    Anchors();
    Sounds();
  }

 private:
  Transform* Root() { return L.root->transform(); }

  void Walkable(GameObject* g) { ground_.nav.Walkable(g); }
  void Blocking(GameObject* g) { ground_.nav.Blocking(g); }

  // A solid, axis-aligned slab from corner to corner (world), with its volume.
  GameObject* Solid(const std::string& name, Transform* parent, vec3 a, vec3 b, vec4 colour, bool navStatic = true) {
    // The corners may come in any order. For a = (-1, 0, 2) and b = (3, 2, 1), lo is (-1, 0, 1)
    // and hi is (3, 2, 2), giving a box centred at (1, 1, 1.5) and sized (4, 2, 1).
    const vec3 lo = glm::min(a, b), hi = glm::max(a, b);
    MeshRenderer* r = Part(s_, name, parent, "box", (lo + hi) * 0.5f, hi - lo, colour);
    // The volume is one unit wide because the part itself is scaled to the slab's size. Groups,
    // which are not scaled, pass their volumes in world units instead.
    Volume(r->gameObject(), vec3(0.f), vec3(1.f));
    if (navStatic) Blocking(r->gameObject());
    return r->gameObject();
  }
  // The same box as Solid but for show only: no volume and no entry in the navigation. Callers
  // that need either one add it themselves.
  MeshRenderer* Slab(const std::string& name, Transform* parent, vec3 a, vec3 b, vec4 colour) {
    const vec3 lo = glm::min(a, b), hi = glm::max(a, b);
    return Part(s_, name, parent, "box", (lo + hi) * 0.5f, hi - lo, colour);
  }

  void Lighting() {
    // Indoors most walls face away from the sun: a strong ambient keeps them bright.
    engine::RenderSettings::ambientLight = vec4(0.66f, 0.66f, 0.68f, 1);
    L.sun = Group(s_, "Sun", Root(), {0, 20, 0}, {52, 28, 0});
    auto* light = L.sun->AddComponent<engine::Light>();
    light->color = vec4(1.f, 0.97f, 0.9f, 1);
    light->intensity = 0.7f;
  }

  // ---- outside ----
  void Street() {
    GameObject* g = Group(s_, "Street", Root());
    Transform* t = g->transform();
    const PlanArea& pv = p_.pavement;
    const PlanArea& rd = p_.road;
    // The tops are stepped so that overlapping surfaces don't flicker: grass at -0.05, road at
    // -0.03, lane marks at -0.02 and pavement at 0, level with the shop's floors.
    MeshRenderer* grass = Slab("Ground", t, {-60, -0.35f, -40}, {60, -0.05f, 60}, c_.grass);
    (void)grass;
    MeshRenderer* road = Slab("Road", t, {rd.min.x, -0.3f, rd.min.y}, {rd.max.x, -0.03f, rd.max.y}, vec4(1));
    road->material.mainTexture = "kit/asphalt";
    // One repeat of the texture covers 4 units, so a road 40 units long gets 10 repeats along its
    // length whatever the plan's size.
    road->material.mainTextureScale = {(rd.max.x - rd.min.x) / 4.f, (rd.max.y - rd.min.y) / 4.f};
    // The road gets a volume but is not marked walkable, unlike the pavement below.
    Volume(road->gameObject(), vec3(0.f), vec3(1.f));
    // Lane marks down the middle, and the far kerb.
    const float mid = (rd.min.y + rd.max.y) * 0.5f;
    // A mark is dropped if it would reach the road's end. On a road from 0 to 12, marks start at
    // 1, 5 and 9; the next would start at 13 and the loop stops.
    for (float x = rd.min.x + 1.f; x + 2.f < rd.max.x; x += 4.f)
      Slab("LaneMark", t, {x, -0.03f, mid - 0.08f}, {x + 2.f, -0.02f, mid + 0.08f}, vec4(0.97f, 0.95f, 0.85f, 1));
    MeshRenderer* pave = Slab("Pavement", t, {pv.min.x, -0.3f, pv.min.y}, {pv.max.x, 0.f, pv.max.y}, vec4(1));
    pave->material.mainTexture = "kit/paving";
    pave->material.mainTextureScale = {(pv.max.x - pv.min.x) / 1.2f, (pv.max.y - pv.min.y) / 1.2f};
    Volume(pave->gameObject(), vec3(0.f), vec3(1.f));
    Walkable(pave->gameObject());
    Slab("Kerb", t, {pv.min.x, -0.3f, pv.min.y - 0.15f}, {pv.max.x, 0.02f, pv.min.y}, vec4(0.8f, 0.8f, 0.78f, 1));
    MeshRenderer* farPave =
        Slab("FarPavement", t, {rd.min.x, -0.3f, rd.min.y - 4.f}, {rd.max.x, 0.f, rd.min.y}, vec4(1));
    farPave->material.mainTexture = "kit/paving";
    farPave->material.mainTextureScale = {(rd.max.x - rd.min.x) / 1.2f, 3.f};

    // Houses and shops across the road, seen through the glass.
    const vec4 houseColours[6] = {{0.98f, 0.8f, 0.55f, 1},  {0.62f, 0.8f, 0.9f, 1},  {0.96f, 0.64f, 0.6f, 1},
                                  {0.78f, 0.88f, 0.66f, 1}, {0.93f, 0.9f, 0.82f, 1}, {0.8f, 0.72f, 0.9f, 1}};
    float x = rd.min.x;
    int i = 0;
    // Sizes come from the index, not from chance, so the street looks the same on each run. Widths
    // go 6, 7, 8, 9 and repeat, heights 5, 6.6, 8.2 and repeat. A house is started while more than
    // 4 units of road remain, so the last one may stand past the road's end.
    while (x < rd.max.x - 4.f) {
      const float w = 6.f + static_cast<float>((i * 5) % 4);
      const float h = 5.f + static_cast<float>((i * 7) % 3) * 1.6f;
      const float z0 = rd.min.y - 5.f;
      GameObject* house = Group(s_, "House" + std::to_string(i), t);
      Transform* ht = house->transform();
      Slab("Walls", ht, {x + 0.3f, 0, z0 - 8.f}, {x + w - 0.3f, h, z0}, houseColours[i % 6]);
      Slab("Roof", ht, {x + 0.1f, h, z0 - 8.2f}, {x + w - 0.1f, h + 0.35f, z0 + 0.2f}, vec4(0.55f, 0.35f, 0.3f, 1));
      // Two rows, at 1.2 to 2.3 and 3.4 to 4.5, which fit under the lowest roof at 5. A house 6
      // wide starting at x = 0 gets windows at 1 and 3; one at 5 would end at 6.2, past the 5.4
      // limit.
      for (int fl = 0; fl < 2; ++fl)
        for (float wx = x + 1.f; wx + 1.2f < x + w - 0.6f; wx += 2.f)
          Slab("Window", ht, {wx, 1.2f + 2.2f * fl, z0}, {wx + 1.2f, 2.3f + 2.2f * fl, z0 + 0.05f},
               vec4(0.45f, 0.62f, 0.78f, 1));
      // Stands 0.01 further out than the windows, so where it crosses a ground-floor window the
      // door is the one seen.
      Slab("Door", ht, {x + w * 0.5f - 0.5f, 0, z0}, {x + w * 0.5f + 0.5f, 2.1f, z0 + 0.06f},
           vec4(0.42f, 0.3f, 0.22f, 1));
      x += w;
      ++i;
    }
    // Street lamps and trees along the shop's pavement.
    for (float lx = pv.min.x + 3.f; lx < pv.max.x - 2.f; lx += 8.f) {
      GameObject* lamp = Group(s_, "Lamp", t, {lx, 0, pv.min.y + 0.5f});
      Part(s_, "Pole", lamp->transform(), "kit/cyl8", {0, 2.f, 0}, {0.12f, 4.f, 0.12f}, c_.darkSteel);
      Glow(Part(s_, "Bulb", lamp->transform(), "kit/sphere", {0, 4.1f, 0}, vec3(0.38f), vec4(1, 0.97f, 0.85f, 1)),
           {0.6f, 0.55f, 0.4f});
      // The lamp stands on walkable pavement, so it needs both a volume and a navigation obstacle.
      // The tree gets neither.
      Volume(lamp, {0, 2.f, 0}, {0.2f, 4.f, 0.2f});
      Blocking(lamp);
      // Shares the lamp's spacing, shifted by 4 to fall between lamps, but its z puts it in the
      // middle of the pavement across the road.
      GameObject* tree = Group(s_, "Tree", t, {lx + 4.f, 0, rd.min.y - 2.f});
      Part(s_, "Trunk", tree->transform(), "kit/cyl8", {0, 1.f, 0}, {0.25f, 2.f, 0.25f}, vec4(0.45f, 0.32f, 0.2f, 1));
      Part(s_, "Crown", tree->transform(), "kit/sphere", {0, 2.7f, 0}, {2.2f, 2.f, 2.2f}, vec4(0.3f, 0.62f, 0.3f, 1));
    }
    // A parked car or two.
    Car(t, {rd.min.x + 9.f, 0, rd.max.y - 1.3f}, vec4(0.9f, 0.25f, 0.25f, 1));
    // A car is 1.8 wide, so a centre 1.3 from the road's edge leaves 0.4 between its side and the
    // kerb.
    Car(t, {rd.max.x - 12.f, 0, rd.min.y + 1.3f}, vec4(0.2f, 0.45f, 0.85f, 1));
  }

  // The origin is on the ground under the car's middle, and its length runs along x.
  void Car(Transform* parent, vec3 at, vec4 colour) {
    GameObject* car = Group(s_, "Car", parent, at);
    Transform* t = car->transform();
    Part(s_, "Body", t, "box", {0, 0.55f, 0}, {4.f, 0.7f, 1.8f}, colour);
    Part(s_, "Cabin", t, "box", {-0.2f, 1.15f, 0}, {2.2f, 0.55f, 1.7f}, Shade(colour, 1.15f));
    // Slightly wider than the cabin (1.72 against 1.7) but shorter (2.1 against 2.2), so the glass
    // shows on the two sides and stays hidden inside at the front and back.
    Part(s_, "Windows", t, "box", {-0.2f, 1.15f, 0}, {2.1f, 0.45f, 1.72f}, vec4(0.35f, 0.45f, 0.55f, 1));
    // The index covers the four corners: w / 2 picks the axle and w % 2 the side, so 0 and 1 share
    // x = -1.3 and 2 and 3 share x = 1.3. The quarter turn about x lays the upright cylinder on
    // its side.
    for (int w = 0; w < 4; ++w)
      Part(s_, "Wheel", t, "kit/cyl12", {(w < 2 ? -1.3f : 1.3f), 0.33f, (w % 2 ? -0.85f : 0.85f)},
           {0.66f, 0.25f, 0.66f}, vec4(0.12f, 0.12f, 0.13f, 1), {90, 0, 0});
    Volume(car, {0, 0.8f, 0}, {4.f, 1.6f, 1.8f});
  }

  // ---- floors, walls, ceilings ----
  void Floor(const std::string& name, const PlanArea& a, const char* texture, vec4 colour, float tileSize) {
    // The slab lies below y = 0 with its top exactly there, so everything placed at height 0
    // stands on it.
    MeshRenderer* r = Slab(name, Root(), {a.min.x, -0.2f, a.min.y}, {a.max.x, 0.f, a.max.y}, colour);
    // Without a texture the floor keeps its plain colour and tileSize has no effect.
    if (texture) {
      r->material.mainTexture = texture;
      r->material.mainTextureScale = {(a.max.x - a.min.x) / tileSize, (a.max.y - a.min.y) / tileSize};
    }
    Volume(r->gameObject(), vec3(0.f), vec3(1.f));
    Walkable(r->gameObject());
  }

  void Floors() {
    // Light tiles, kept below white so the sun and the ambient light do not wash them out.
    Floor("Floor", p_.salesFloor, "kit/tile", vec4(0.80f, 0.82f, 0.84f, 1), 0.6f);
    Floor("StorageFloor", p_.storage, nullptr, c_.concrete, 1.f);
    for (std::size_t i = 0; i < p_.expansionAreas.size(); ++i)
      Floor("ExpansionFloor" + std::to_string(i + 1), p_.expansionAreas[i].area, "kit/tile",
            vec4(0.78f, 0.80f, 0.84f, 1), 0.6f);
    // A mat inside the entrance.
    const vec3 d = p_.entranceDoor.at;
    Slab("EntranceMat", Root(), {d.x - 0.1f, 0.f, d.z + 0.15f},
         {d.x + p_.entranceDoor.width + 0.1f, 0.012f, d.z + 1.3f}, vec4(0.2f, 0.45f, 0.35f, 1));
  }

  // A wall along x (z fixed) or along z (x fixed) between two coordinates, from y0 to y1.
  GameObject* WallX(const std::string& name, float z, float x0, float x1, float y0, float y1, vec4 colour) {
    // The wall is centred on z, half its thickness to each side. Solid also registers it as a
    // navigation obstacle, so a doorway has to be left as a gap between walls, with a header above
    // it.
    const float h = p_.wallThickness * 0.5f;
    return Solid(name, walls_, {std::min(x0, x1), y0, z - h}, {std::max(x0, x1), y1, z + h}, colour);
  }
  GameObject* WallZ(const std::string& name, float x, float z0, float z1, float y0, float y1, vec4 colour) {
    const float h = p_.wallThickness * 0.5f;
    return Solid(name, walls_, {x - h, y0, std::min(z0, z1)}, {x + h, y1, std::max(z0, z1)}, colour);
  }
  // A band of the shop colour on the inner face of a wall along x (facing +z or -z).
  // The shop colour runs as a band below the ceiling: a fresh shop starts with no colour chosen,
  // which paints it black, so it has to read as trim rather than as the wall.
  void PaintBand(float& y0, float& y1) const {
    // Narrows the caller's range to the strip from 0.6 to 0.3 below the ceiling. With walls 3
    // high, a request for 1.2 to 3 becomes 2.4 to 2.7. A range that starts above the strip comes
    // out with y1 <= y0, which the callers treat as nothing to paint.
    y0 = std::max(y0, p_.wallHeight - 0.6f);
    y1 = std::min(y1, p_.wallHeight - 0.3f);
  }
  void PaintX(float z, float x0, float x1, float y0, float y1, float facing) {
    PaintBand(y0, y1);
    if (y1 <= y0) return;
    // Keeps the panel just clear of the wall. For a wall at z = 10 that is 0.2 thick and facing
    // -1, the panel's centre is 9.894 and it spans 9.889 to 9.899, a gap of 0.001 from the wall
    // face at 9.9.
    const float f = z + facing * (p_.wallThickness * 0.5f + 0.006f);
    MeshRenderer* r = Slab("PaintPanel", walls_, {x0, y0, f - 0.005f}, {x1, y1, f + 0.005f}, p_.paint);
    // The plan's paint is just the starting colour. A panel left out of this list could not be
    // found through the layout when the shop's colour changes.
    L.recolourable.push_back(r);
  }
  void PaintZ(float x, float z0, float z1, float y0, float y1, float facing) {
    PaintBand(y0, y1);
    if (y1 <= y0) return;
    const float f = x + facing * (p_.wallThickness * 0.5f + 0.006f);
    MeshRenderer* r = Slab("PaintPanel", walls_, {f - 0.005f, y0, z0}, {f + 0.005f, y1, z1}, p_.paint);
    L.recolourable.push_back(r);
  }

  void Walls() {
    // Must come before any wall, paint or glass helper is called, since they all hang their parts
    // under this group.
    walls_ = Group(s_, "Walls", Root())->transform();
    const float H = p_.wallHeight;
    const PlanArea& sf = p_.salesFloor;
    const PlanArea& st = p_.storage;
    // Outer extent of the building with every expansion open.
    float minX = sf.min.x, maxX = sf.max.x;
    // A side without an expansion keeps the sales floor's own edge as the building's edge.
    for (auto& e : p_.expansionAreas) {
      minX = std::min(minX, e.area.min.x);
      maxX = std::max(maxX, e.area.max.x);
    }

    // Front: glass across the sales floor around the door, solid walls in front of the wings.
    const float doorL = p_.entranceDoor.at.x, doorR = doorL + p_.entranceDoor.width, doorH = p_.entranceDoor.height;
    // The low z edge of the sales floor is the street front. Smaller z is outside, which is why
    // the facade pieces below subtract from fz.
    const float fz = sf.min.y;
    GlassFront(sf.min.x, doorL, fz);
    GlassFront(doorR, sf.max.x, fz);
    // Fills the wall above the door only, from the door's height to the ceiling, so the doorway
    // itself stays open.
    WallX("FrontWallHeader", fz, doorL, doorR, doorH, H, c_.facadeTrim);
    WallX("FrontWallWest", fz, minX, sf.min.x, 0, H, c_.wallCream);
    WallX("FrontWallEast", fz, sf.max.x, maxX, 0, H, c_.wallCream);
    // Facade: cladding on the street side of the wings, a parapet over the glass for the sign.
    Slab("Facade", walls_, {minX, 0.f, fz - 0.16f}, {sf.min.x, H + 0.6f, fz - 0.1f}, c_.facade);
    Slab("Facade", walls_, {sf.max.x, 0.f, fz - 0.16f}, {maxX, H + 0.6f, fz - 0.1f}, c_.facade);
    Slab("Parapet", walls_, {sf.min.x, H, fz - 0.16f}, {sf.max.x, H + 1.4f, fz + 0.1f}, c_.facadeTrim);
    for (auto& e : p_.expansionAreas) {  // windows in the wings' fronts
      // The window is laid onto the cladding, standing 0.01 in front of it; the wall behind is
      // whole. It is centred on the wing's width.
      const float cx = (e.area.min.x + e.area.max.x) * 0.5f;
      Slab("WingWindow", walls_, {cx - 1.6f, 0.9f, fz - 0.17f}, {cx + 1.6f, 2.5f, fz - 0.15f},
           vec4(0.5f, 0.68f, 0.82f, 1));
      Slab("WingWindowSill", walls_, {cx - 1.7f, 0.82f, fz - 0.2f}, {cx + 1.7f, 0.9f, fz - 0.12f}, c_.facadeTrim);
    }
    // Back of the wings and of the storage room; the outer sides.
    WallX("BackWallWest", sf.max.y, minX, sf.min.x, 0, H, c_.wallCream);
    WallX("BackWallEast", sf.max.y, sf.max.x, maxX, 0, H, c_.wallCream);
    WallX("StorageBackWall", st.max.y, st.min.x, st.max.x, 0, H, c_.wallWhite);
    WallZ("SideWallWest", minX, fz, sf.max.y, 0, H, c_.wallCream);
    WallZ("SideWallEast", maxX, fz, sf.max.y, 0, H, c_.wallCream);
    WallZ("StorageWallWest", st.min.x, st.min.y, st.max.y, 0, H, c_.wallWhite);
    WallZ("StorageWallEast", st.max.x, st.min.y, st.max.y, 0, H, c_.wallWhite);
    // Between the sales floor and the storage room, around the doorway.
    const float dl = p_.storageDoor.at.x - p_.storageDoor.width * 0.5f;
    // The storage door's position is the middle of its doorway, whereas the entrance door's is its
    // left end. At x = 2 with a width of 1.2, the opening runs from 1.4 to 2.6.
    const float dr = p_.storageDoor.at.x + p_.storageDoor.width * 0.5f;
    const float dh = p_.storageDoor.height;
    WallX("StorageWall", sf.max.y, sf.min.x, dl, 0, H, c_.wallCream);
    WallX("StorageWall", sf.max.y, dr, sf.max.x, 0, H, c_.wallCream);
    WallX("StorageWallHeader", sf.max.y, dl, dr, dh, H, c_.wallCream);
    // The frame sits outside the opening, so the doorway keeps its full planned width. It reaches
    // 0.12 to each side of the wall's centre line.
    Slab("DoorFrame", walls_, {dl - 0.08f, 0, sf.max.y - 0.12f}, {dl, dh + 0.08f, sf.max.y + 0.12f}, c_.darkSteel);
    Slab("DoorFrame", walls_, {dr, 0, sf.max.y - 0.12f}, {dr + 0.08f, dh + 0.08f, sf.max.y + 0.12f}, c_.darkSteel);
    Slab("DoorFrame", walls_, {dl - 0.08f, dh, sf.max.y - 0.12f}, {dr + 0.08f, dh + 0.08f, sf.max.y + 0.12f},
         c_.darkSteel);
    // Shop colour on the sales floor's back wall, and a band along its sides.
    const float fb = sf.max.y;
    // The 1.2 is just a generous lower limit, since PaintBand cuts the range down. The panels stop
    // 0.08 short of the opening to leave room for the frame, and -1 turns them towards the sales
    // floor.
    PaintX(fb, sf.min.x, dl - 0.08f, 1.2f, H, -1);
    PaintX(fb, dr + 0.08f, sf.max.x, 1.2f, H, -1);
    PaintX(fb, dl - 0.08f, dr + 0.08f, dh + 0.08f, H, -1);
    // The wings carry the colour band too, so a bought wing looks part of the shop.
    for (auto& e : p_.expansionAreas) {
      PaintX(sf.max.y, e.area.min.x + 0.1f, e.area.max.x - 0.1f, 2.2f, H, -1);
      // Only a wing that reaches the building's edge has an outer wall to paint. The small
      // tolerance avoids comparing floats for exact equality.
      const bool outer = std::abs(e.area.min.x - minX) < 0.01f || std::abs(e.area.max.x - maxX) < 0.01f;
      if (outer) {
        // The side is told by the sign of the wing's low x, so the plan has to keep its west wings
        // starting below 0 and its east wings at 0 or above.
        const float x = e.area.min.x < 0 ? minX : maxX;
        PaintZ(x, fz + 0.1f, sf.max.y - 0.1f, 2.2f, H, x < 0 ? 1.f : -1.f);
      }
    }
    // Partitions between the rooms and the wings, each with the opening its blocker fills.
    for (auto& e : p_.expansionAreas) {
      const float x = e.openingX;
      // openingZ holds the start and end of the gap along z. Two full-height pieces leave it free
      // and the header closes the top 0.6, so with walls 3 high the opening is 2.4 tall.
      WallZ("PartitionWall", x, fz, e.openingZ.x, 0, H, c_.wallCream);
      WallZ("PartitionWall", x, e.openingZ.y, sf.max.y, 0, H, c_.wallCream);
      WallZ("PartitionWallHeader", x, e.openingZ.x, e.openingZ.y, H - 0.6f, H, c_.wallCream);
      // The colour band on both faces, over the opening on its header only.
      for (float facing : {1.f, -1.f}) {
        PaintZ(x, fz + 0.1f, e.openingZ.x, 2.2f, H, facing);
        PaintZ(x, e.openingZ.y, sf.max.y - 0.1f, 2.2f, H, facing);
        PaintZ(x, e.openingZ.x, e.openingZ.y, std::max(2.2f, H - 0.6f), H, facing);
      }
    }
    // Skirting along the sales floor.
    Slab("Skirting", walls_, {sf.min.x + 0.1f, 0, sf.max.y - 0.13f}, {sf.max.x - 0.1f, 0.12f, sf.max.y - 0.1f},
         vec4(0.4f, 0.42f, 0.46f, 1));
  }

  // Builds the front in three layers: a solid base up to 0.35, glass, and a solid strip over the
  // top 0.45. All three go through WallX, so the whole stretch blocks.
  void GlassFront(float x0, float x1, float z) {
    const float H = p_.wallHeight;
    const float base = 0.35f, top = H - 0.45f;
    WallX("FrontWallBase", z, x0, x1, 0, base, c_.facadeTrim);
    WallX("FrontWallTop", z, x0, x1, top, H, c_.facadeTrim);
    // The glass itself blocks walking; mullions every 1.5 m or so.
    GameObject* glass = WallX("FrontWallGlass", z, x0, x1, base, top, c_.glass);
    glass->GetComponent<MeshRenderer>()->material.SetTransparent(true);
    // Picks the pane count closest to 1.6 units per pane. A stretch of 5 gives round(3.125) = 3
    // panes of about 1.67. The lower limit of 1 keeps a very narrow stretch from dividing by zero
    // below.
    const int panes = std::max(1, static_cast<int>(std::round((x1 - x0) / 1.6f)));
    // Runs one past the pane count so that both ends get a mullion: 3 panes need 4.
    for (int i = 0; i <= panes; ++i) {
      const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(panes);
      Slab("Mullion", walls_, {x - 0.04f, base, z - 0.06f}, {x + 0.04f, top, z + 0.06f}, c_.darkSteel);
    }
  }

  void Ceilings() {
    GameObject* g = Group(s_, "Ceiling", Root());
    Transform* t = g->transform();
    const float H = p_.wallHeight;
    auto ceiling = [&](const PlanArea& a, float lightEvery) {
      // Lit from the fittings below rather than by the sun.
      Glow(Slab("CeilingPanel", t, {a.min.x, H, a.min.y}, {a.max.x, H + 0.15f, a.max.y}, c_.ceiling),
           {0.36f, 0.36f, 0.35f});
      // Starting at half the spacing centres the row: a room 14 wide with 3.5 between fittings
      // gets them at 1.75, 5.25, 8.75 and 12.25. These are glowing panels, not light components,
      // so adding more does not light the room.
      for (float x = a.min.x + lightEvery * 0.5f; x < a.max.x; x += lightEvery)
        for (float z = a.min.y + 1.6f; z < a.max.y - 0.5f; z += 3.f)
          Glow(Slab("CeilingLight", t, {x - 0.6f, H - 0.03f, z - 0.3f}, {x + 0.6f, H, z + 0.3f}, vec4(1, 1, 1, 1)),
               {0.85f, 0.85f, 0.8f});
    };
    ceiling(p_.salesFloor, 3.5f);
    ceiling(p_.storage, 4.f);
    for (auto& e : p_.expansionAreas) ceiling(e.area, 3.f);
  }

  // ---- doors ----
  void EntranceDoor() {
    const auto& d = p_.entranceDoor;
    // The origin is the door's lower left corner, so the parts below run from 0 to the width along
    // x.
    L.entranceDoor = Group(s_, d.name, Root(), d.at);
    // The sign has to be the first thing created under this transform to become child 0; adding a
    // part before it would shift that index.
    Transform* t = L.entranceDoor->transform();
    // Child 0: the open/closed sign hanging on the glass.
    L.CloseStatus = Group(s_, "CloseStatus", t, {d.width * 0.5f, 1.55f, 0});
    Part(s_, "Plate", L.CloseStatus->transform(), "box", {0, 0, 0}, {0.46f, 0.2f, 0.015f}, vec4(0.85f, 0.18f, 0.2f, 1));
    L.closeStatusTexts = TwoSidedText(s_, L.CloseStatus->transform(), "StreetSide", "ShopSide",
                                      Look().Text("closedSign"), 0.11f, {0, 0, -0.012f}, 0);
    Part(s_, "Frame", t, "box", {d.width * 0.5f, d.height * 0.5f, 0}, {d.width, d.height, 0.05f}, c_.darkSteel);
    // A little thicker than the frame's box (0.06 against 0.05), so the glass shows on both faces.
    Part(s_, "Glass", t, "box", {d.width * 0.5f, d.height * 0.5f + 0.05f, 0}, {d.width - 0.16f, d.height - 0.3f, 0.06f},
         vec4(0.75f, 0.9f, 0.98f, 0.35f));
    Part(s_, "Handle", t, "box", {d.width - 0.16f, 1.05f, 0.06f}, {0.04f, 0.4f, 0.04f}, c_.steel);
    Part(s_, "HandleOut", t, "box", {d.width - 0.16f, 1.05f, -0.06f}, {0.04f, 0.4f, 0.04f}, c_.steel);
    Volume(L.entranceDoor, {d.width * 0.5f, d.height * 0.5f, 0}, {d.width, d.height, 0.08f});
    SetLayer(L.entranceDoor, layers::kFixture);
  }

  void StorageDoor() {
    const auto& d = p_.storageDoor;
    // Hinged at the doorway's left post and swung right round, flat against the storage side of
    // the wall, so that it leaves the doorway and the room clear.
    const vec3 hinge = d.at - vec3(d.width * 0.5f, 0, 0);
    // The half turn makes the leaf's local x run towards lower world x, away from the doorway.
    // With the hinge at 1.5 and a leaf 0.96 wide it covers 1.5 down to 0.54. The turn also points
    // the handle at the wall: it reaches 0.065 from the leaf's centre, and the 0.09 offset keeps
    // it clear.
    L.storageDoor = Group(s_, d.name, Root(), hinge + vec3(0, 0, p_.wallThickness * 0.5f + 0.09f), {0, 180, 0});
    Transform* t = L.storageDoor->transform();
    const float w = d.width - 0.04f, h = d.height - 0.02f;
    Part(s_, "Leaf", t, "box", {w * 0.5f, h * 0.5f, 0}, {w, h, 0.05f}, vec4(0.93f, 0.94f, 0.95f, 1));
    Part(s_, "Window", t, "box", {w * 0.5f, h * 0.68f, 0}, {0.5f, 0.5f, 0.06f}, vec4(0.6f, 0.78f, 0.9f, 1));
    Part(s_, "KickPlate", t, "box", {w * 0.5f, 0.15f, 0}, {w - 0.1f, 0.25f, 0.06f}, c_.steel);
    Part(s_, "Handle", t, "box", {w - 0.12f, 1.05f, 0.05f}, {0.16f, 0.03f, 0.03f}, c_.darkSteel);
    Volume(L.storageDoor, {w * 0.5f, h * 0.5f, 0}, {w, h, 0.06f});
    SetLayer(L.storageDoor, layers::kFixture);
  }

  // ---- fixtures ----
  GameObject* WorldAnchor(const std::string& name, const PlanPose& pose, Transform* parent) {
    GameObject* g = Group(s_, name, parent);
    // Set in world space because plan poses are world poses; the result does not depend on where
    // the parent stands. Roll is fixed at 0.
    g->transform()->SetPosition(pose.position);
    g->transform()->SetRotation(engine::QuatFromEuler({pose.pitch, pose.yaw, 0}));
    return g;
  }

  // ---- dressing ----
  void WindowDisplay() {
    GameObject* d = Group(s_, "WindowDisplay", Root(), p_.windowDisplay.position, {0, p_.windowDisplay.yaw, 0});
    Transform* t = d->transform();
    const float w = p_.windowDisplayWidth;
    Part(s_, "Podium", t, "box", {0, 0.2f, 0}, {w, 0.4f, 0.6f}, vec4(0.95f, 0.95f, 0.95f, 1));
    Part(s_, "Step", t, "box", {0, 0.5f, -0.08f}, {w * 0.7f, 0.2f, 0.36f}, c_.brand);
    Volume(d, {0, 0.3f, 0}, {w, 0.6f, 0.6f});
    Blocking(d);
    // The podium stays even with nothing to show. Testing for an empty list also protects the
    // remainder in place(), which divides by the number of goods.
    if (!goods_ || goods_->units.empty()) return;
    // A pyramid of goods from the first products of each tab.
    const std::vector<GameObject*>& goods = goods_->units;
    int k = 0;
    auto place = [&](vec3 at, float yaw) {
      // Steps through the goods seven at a time so that neighbours differ: with 20 goods the picks
      // are 0, 7, 14, 1 and so on. The counter carries over between rows, so the second row starts
      // at pick 9, which is index 63 % 20 = 3.
      GameObject* copy = engine::Instantiate(goods[static_cast<std::size_t>(k * 7) % goods.size()], t);
      copy->transform()->SetLocalPosition(at);
      copy->transform()->SetLocalEulerAngles({0, yaw, 0});
      copy->transform()->SetLocalScale(vec3(1.4f));
      ++k;
    };
    // Dividing by 8 puts the nine goods on both ends and evenly between: for a width of 4 they run
    // from -1.8 to 1.8 in steps of 0.45. The heights 0.4 and 0.6 are the tops of the podium and
    // the step.
    for (int i = 0; i < 9; ++i) place({-w * 0.45f + w * 0.9f * static_cast<float>(i) / 8.f, 0.4f, 0.15f}, 180);
    for (int i = 0; i < 6; ++i) place({-w * 0.32f + w * 0.64f * static_cast<float>(i) / 5.f, 0.6f, -0.08f}, 180);
  }

  void Signage() {
    // The shop's name over the entrance, facing the street.
    L.shopSign = Group(s_, "ShopSign", Root(), p_.sign.position, {0, p_.sign.yaw, 0});
    Transform* t = L.shopSign->transform();
    Part(s_, "Board", t, "box", {0, 0, 0}, {p_.signWidth, 0.95f, 0.12f}, c_.brand);
    // Larger than the board but set back, its front at -0.04 against the board's -0.06, so just a
    // border of it shows. The name at -0.07 floats in front of both.
    Part(s_, "Trim", t, "box", {0, 0, 0.01f}, {p_.signWidth + 0.12f, 1.07f, 0.1f}, vec4(1, 1, 1, 1));
    GameObject* text = Group(s_, "Name", t, {0, 0, -0.07f});
    L.shopSignText = text->AddComponent<engine::TextMesh>();
    L.shopSignText->text = p_.shopName;
    L.shopSignText->characterSize = 0.62f;
    L.shopSignText->fontSize = 96;
    L.shopSignText->bold = true;
    // Inside: aisle banners under the ceiling and a sign over the storage doorway.
    const PlanArea& sf = p_.salesFloor;
    const std::vector<SceneLook::Banner>& banners = Look().banners;
    for (std::size_t i = 0; i < banners.size(); ++i) {
      // Spreads the banners with equal gaps, including those to the side walls: three banners
      // across 12 units hang at 3, 6 and 9.
      const float x =
          sf.min.x + (sf.max.x - sf.min.x) * static_cast<float>(i + 1) / static_cast<float>(banners.size() + 1);
      SignSpec banner;
      banner.board = {1.6f, 0.45f, 0.04f};
      banner.colour = banners[i].colour;
      banner.text = banners[i].text;
      banner.characterSize = 0.24f;
      banner.textDepth = 0.025f;
      banner.twoSided = true;
      banner.wireSpacing = 1.4f;
      banner.wireLength = 0.4f;
      Sign(s_, "Banner" + banners[i].text, Root(), {x, p_.wallHeight - 0.55f, sf.min.y + 7.2f}, 0, banner);
    }
    SignSpec staff;
    staff.board = {1.5f, 0.3f, 0.03f};
    staff.colour = vec4(0.2f, 0.22f, 0.28f, 1);
    staff.text = Look().Text("storageSign");
    staff.characterSize = 0.17f;
    Sign(s_, "StaffSign", Root(), {p_.storageDoor.at.x, p_.storageDoor.height + 0.35f, p_.salesFloor.max.y - 0.12f}, 0,
         staff);
  }

  // Fixed dressing that makes the rooms look used; kept to the walls, clear of the walkways.
  GameObject* Plant(Transform* parent, vec3 at) {
    GameObject* g = Group(s_, "Plant", parent, at);
    Part(s_, "Pot", g->transform(), "kit/frustum", {0, 0.22f, 0}, {0.5f, 0.44f, 0.5f}, vec4(0.85f, 0.45f, 0.3f, 1),
         {180, 0, 0});
    Part(s_, "Soil", g->transform(), "kit/cyl12", {0, 0.43f, 0}, {0.42f, 0.02f, 0.42f}, vec4(0.3f, 0.22f, 0.15f, 1));
    for (int i = 0; i < 5; ++i) {
      // The step is a fifth of a full turn in radians, so the five leaves form an even ring.
      // Alternating heights and three greens keep them from looking alike.
      const float a = 1.2566f * static_cast<float>(i);
      Part(s_, "Leaf", g->transform(), "kit/sphere",
           {0.16f * std::cos(a), 0.75f + 0.12f * (i % 2), 0.16f * std::sin(a)}, {0.42f, 0.55f, 0.42f},
           vec4(0.22f + 0.04f * (i % 3), 0.58f, 0.3f, 1));
    }
    // Covers the pot's width only; the leaves reach further out but do not get in the way.
    Volume(g, {0, 0.5f, 0}, {0.5f, 1.f, 0.5f});
    Blocking(g);
    return g;
  }

  // The front is local -z, so a yaw of 0 faces the entrance. From back to front come frame, paper
  // and text, each a few thousandths ahead of the last to avoid flicker.
  void Poster(Transform* parent, vec3 at, float yaw, vec4 colour, const std::string& line1, const std::string& line2) {
    GameObject* g = Group(s_, "Poster", parent, at, {0, yaw, 0});
    Part(s_, "Frame", g->transform(), "box", {0, 0, 0.012f}, {1.5f, 0.95f, 0.02f}, vec4(1, 1, 1, 1));
    Part(s_, "Paper", g->transform(), "box", {0, 0, 0}, {1.38f, 0.83f, 0.01f}, colour);
    WorldText(s_, "Line1", g->transform(), {0, 0.14f, -0.008f}, line1, 0.2f);
    WorldText(s_, "Line2", g->transform(), {0, -0.17f, -0.008f}, line2, 0.12f, vec3(0.f), false);
  }

  void Decor() {
    GameObject* g = Group(s_, "Decor", Root());
    Transform* t = g->transform();
    const PlanArea& sf = p_.salesFloor;
    const PlanArea& st = p_.storage;
    Plant(t, {sf.min.x + 0.45f, 0, sf.max.y - 0.5f});
    Plant(t, {sf.max.x - 0.45f, 0, sf.max.y - 0.5f});
    Plant(t, {sf.min.x + 0.45f, 0, sf.min.y + 0.5f});
    // Posters on the back wall, facing the entrance.
    const float wallFace = sf.max.y - p_.wallThickness * 0.5f - 0.03f;
    const std::vector<std::string>& posters = Look().List("posters");  // two lines each
    // The strings are read by position, two per poster, so the list must hold at least four.
    Poster(t, {sf.min.x + 2.6f, 2.05f, wallFace}, 0, vec4(0.98f, 0.45f, 0.32f, 1), posters[0], posters[1]);
    Poster(t, {sf.max.x - 2.4f, 2.05f, wallFace}, 0, vec4(0.35f, 0.55f, 0.95f, 1), posters[2], posters[3]);
    // A wall clock on the east wall.
    GameObject* clock = Group(s_, "WallClock", t, {sf.max.x - p_.wallThickness * 0.5f - 0.03f, 2.45f, 5.f}, {0, 90, 0});
    Part(s_, "Face", clock->transform(), "kit/cyl24", {0, 0, 0}, {0.5f, 0.04f, 0.5f}, vec4(1, 1, 1, 1), {90, 0, 0});
    // Wider than the face and set slightly behind it, so it shows as a ring. The hands sit in
    // front of the face at -0.03 and -0.035.
    Part(s_, "Rim", clock->transform(), "kit/cyl24", {0, 0, 0.01f}, {0.56f, 0.03f, 0.56f}, c_.darkSteel, {90, 0, 0});
    Part(s_, "Hour", clock->transform(), "box", {0.05f, 0.03f, -0.03f}, {0.14f, 0.025f, 0.01f}, c_.darkSteel,
         {0, 0, 30});
    Part(s_, "Minute", clock->transform(), "box", {0, 0.09f, -0.035f}, {0.02f, 0.2f, 0.01f}, c_.darkSteel);
    // A stack of baskets beside the entrance.
    const vec3 door = p_.entranceDoor.at;
    GameObject* baskets = Group(s_, "Baskets", t, {door.x - 0.65f, 0, door.z + 0.42f});
    for (int i = 0; i < 5; ++i)
      Part(s_, "Basket", baskets->transform(), "box", {0, 0.08f + 0.09f * i, 0}, {0.46f, 0.1f, 0.32f},
           vec4(0.9f, 0.2f, 0.22f, 1));
    Part(s_, "Handle", baskets->transform(), "box", {0, 0.55f, 0}, {0.36f, 0.03f, 0.03f}, c_.darkSteel);
    Volume(baskets, {0, 0.3f, 0}, {0.48f, 0.6f, 0.34f});
    Blocking(baskets);

    // Storage room: a rack of spare stock on the east wall and a wrapped pallet on the west.
    GameObject* rack = Group(s_, "StorageRack", t, {st.max.x - 0.45f, 0, st.max.y - 1.6f}, {0, -90, 0});
    // The quarter turn lays the rack's local x, its long side, along the east wall.
    Transform* rt = rack->transform();
    for (int post = 0; post < 4; ++post)
      Part(s_, "Post", rt, "box", {post < 2 ? -1.1f : 1.1f, 1.1f, post % 2 ? 0.28f : -0.28f}, {0.05f, 2.2f, 0.05f},
           vec4(0.15f, 0.35f, 0.7f, 1));
    for (int level = 0; level < 3; ++level) {
      Part(s_, "Beam", rt, "box", {0, 0.2f + 0.8f * level, 0}, {2.25f, 0.05f, 0.62f}, vec4(0.95f, 0.55f, 0.15f, 1));
      // Boxes rest just above their beam: the centre is 0.23 higher, against 0.225 for half a beam
      // plus half a box. Shading by (b + level) % 3 gives neighbours different tones both sideways
      // and upwards.
      for (int b = 0; b < 3; ++b) {
        MeshRenderer* box = Part(s_, "Stock", rt, "box", {-0.7f + 0.7f * b, 0.43f + 0.8f * level, 0},
                                 {0.55f, 0.4f, 0.45f}, Shade(c_.cardboard, 0.9f + 0.08f * ((b + level) % 3)));
        box->material.mainTexture = "kit/cardboard";
      }
    }
    Volume(rack, {0, 1.1f, 0}, {2.3f, 2.2f, 0.65f});
    Blocking(rack);
    GameObject* pallet = Group(s_, "Pallet", t, {st.min.x + 0.75f, 0, st.min.y + 3.f});
    Part(s_, "Deck", pallet->transform(), "box", {0, 0.07f, 0}, {1.0f, 0.14f, 1.2f}, vec4(0.8f, 0.65f, 0.45f, 1));
    Part(s_, "Load", pallet->transform(), "box", {0, 0.62f, 0}, {0.95f, 0.95f, 1.15f},
         vec4(0.82f, 0.9f, 0.95f, 0.999f));
    Volume(pallet, {0, 0.55f, 0}, {1.0f, 1.1f, 1.2f});
    Blocking(pallet);
    // Where deliveries are set down.
    for (float z : {st.max.y - 1.05f})
      Slab("DeliveryLine", t, {st.min.x + 0.3f, 0.001f, z - 0.04f}, {st.max.x - 1.2f, 0.006f, z + 0.04f},
           vec4(1, 0.82f, 0.1f, 1));
  }

  void Anchors() {
    GameObject* g = Group(s_, "Anchors", Root());
    Transform* t = g->transform();
    // The layout keeps transforms, not copies of the poses, so moving an anchor later is seen by
    // whoever reads it through the layout.
    L.playerStart = WorldAnchor("PlayerStart", p_.playerStart, t)->transform();
    L.tutorialShelfTransform = WorldAnchor("tutorialShelfTransform", p_.tutorialShelf, t)->transform();
    L.PayingZone = WorldAnchor("PayingZone", p_.payingZone, t)->transform();
    L.FacePosition = WorldAnchor("FacePosition", p_.facePosition, t)->transform();
    L.FlyOut = WorldAnchor("FlyOut", p_.flyOut, t)->transform();
    L.CameraReference = WorldAnchor("CameraReference", p_.cameraReference, t)->transform();
    L.LookAtIdle = WorldAnchor("LookAtIdle", PlanPose{p_.lookAtIdle, 0, 0}, t)->transform();
    // Makes one holder per list and appends the spots in plan order, so index i in the layout
    // matches index i in the plan. An empty list still leaves its holder in the scene.
    auto list = [&](const char* name, const std::vector<vec3>& pts, std::vector<Transform*>& out) {
      GameObject* holder = Group(s_, name, t);
      for (std::size_t i = 0; i < pts.size(); ++i) {
        GameObject* a = Group(s_, std::string(name) + std::to_string(i), holder->transform());
        a->transform()->SetPosition(pts[i]);
        out.push_back(a->transform());
      }
    };
    list("PointSpawn", p_.pointSpawn, L.PointSpawn);
    list("TargetWayPoint", p_.targetWayPoint, L.TargetWayPoint);
    list("ListSmallBox", p_.listSmallBox, L.ListSmallBox);
    list("ListBigBox", p_.listBigBox, L.ListBigBox);
    // The list helper sets positions only, so the shared yaw is applied afterwards, once the spots
    // exist.
    for (Transform* spot : L.ListBigBox) spot->SetEulerAngles({0, p_.bigBoxYaw, 0});
    list("ListInsideRoom", p_.listInsideRoom, L.ListInsideRoom);
  }

  void Sounds() {
    GameObject* g = Group(s_, "Sounds", Root());
    // Returns the object rather than the audio source, so the layout's users fetch the component
    // from it.
    auto source = [&](const char* name, const char* clip, float volume, bool loop, bool autoPlay, vec3 at) {
      GameObject* o = Group(s_, name, g->transform(), at);
      auto* a = o->AddComponent<engine::AudioSource>();
      a->clip = clip;
      a->volume = volume;
      a->loop = loop;
      a->playOnAwake = autoPlay;
      return o;
    };
    // The music alone loops and starts by itself; the other sources stay silent until something
    // plays them.
    L.BG = source("BG", "music_loop", 0.2f, true, true, {0, 2, 5});
    L.openDoorSound = source("openDoorSound", "door", 0.8f, false, false, p_.storageDoor.at);
    L.doorCloseSound = source("doorCloseSound", "thud", 0.6f, false, false, p_.storageDoor.at);
    L.TrashBinSound = source("TrashBinSound", "thud", 0.8f, false, false, p_.trashBin.position);
  }

  Scene& s_;
  const ShopPlan& p_;
  const ProductModels* goods_;
  const Palette& c_ = Colours();
  // Null until Walls() runs, so the dressing pass must not call the wall and paint helpers.
  Transform* walls_ = nullptr;
  ShopGround& ground_;
  ShopLayout& L;
};

}  // namespace

// Needs a fresh layout and must run before DressShop.
void BuildShopBuilding(Scene& scene, const ShopPlan& plan, ShopGround& ground, ShopLayout& shop) {
  Builder(scene, plan, ground, shop).Building();
}

// Uses a new builder, so nothing but the layout and ground carries over from the shell pass. Null
// goods are accepted and leave the window podium bare.
void DressShop(Scene& scene, const ShopPlan& plan, ShopGround& ground, const ProductModels* goods, ShopLayout& shop) {
  Builder(scene, plan, ground, shop, goods).Dressing();
}

}  // namespace game
