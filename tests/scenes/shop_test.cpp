// The shop and the templates as the game's aiming, customers and shelves will meet them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "tests/scenes/ShopFixture.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using glm::vec3;
using scenetest::ShopScene;

// The cast to unsigned char matters because std::tolower is undefined for negative values other
// than EOF, and a plain char above 127 may be negative.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Looks only at colliders on the object itself, and one trigger among several is enough. An object
// without a collider also gives false, so the layer test checks separately that there is one.
bool HasTrigger(GameObject* g) {
  for (auto* c : g->GetComponents<engine::Collider>())
    if (c->isTrigger) return true;
  return false;
}

// What the player's aim finds looking from `eye` at `target`.
std::string FirstHit(vec3 eye, vec3 target, float reach = 8.f) {
  RaycastHit hit;
  // The target only sets the direction: the ray runs on to `reach`, so something behind the target
  // can be reported too. A miss gives "", which fails a comparison with an expected name but
  // passes an EXPECT_NE. The two points must differ, as a zero vector cannot be normalized.
  if (!Physics::Raycast(eye, glm::normalize(target - eye), hit, reach)) return "";
  return hit.gameObject()->name;
}

TEST_F(ShopScene, NamedObjectsStandOnTheirLayers) {
  const game::ShopPlan& plan = *game::ShopPlan::instance();
  struct Row {
    std::string name;
    int layer;
    bool trigger;
  };
  // The entrance takes its name from the layout, where it may be any name starting with "door";
  // the other names are fixed.
  const std::vector<Row> rows = {{plan.entranceDoor.name, 15, false}, {"CashierTrigger", 15, true},
                                 {"InteractComputer", 15, false},     {"BoxDestroyer", 0, true},
                                 {"TriggerTrash", 0, true},           {"ScanTrigger", 0, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GameObject* g = scene->Find(r.name, true);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->layer, r.layer);
    EXPECT_FALSE(g->GetComponents<engine::Collider>().empty());
    EXPECT_EQ(HasTrigger(g), r.trigger);
  }
  // Aiming knows a shop door by its lower-cased name; the entrance by its first child.
  EXPECT_EQ(Lower(shop.entranceDoor->name).rfind("door", 0), 0u);
  ASSERT_GT(shop.entranceDoor->transform()->childCount(), 0);
  EXPECT_EQ(shop.entranceDoor->transform()->GetChild(0)->gameObject()->name, "CloseStatus");
  // Both doors have "door" in their names, so the first child is what tells them apart:
  // CloseStatus belongs to the entrance alone.
  EXPECT_NE(Lower(shop.storageDoor->name).find("door"), std::string::npos);
  EXPECT_NE(shop.storageDoor->transform()->GetChild(0)->gameObject()->name, "CloseStatus");

  // The order is part of the contract. Blocker i closes expansion area i, and the layout reader
  // rejects a list whose names are out of step with it.
  const char* blockers[8] = {"BoxOne", "BoxTwo", "BoxThree", "BoxFour", "BoxFive", "BoxSix", "BoxSeven", "BoxEight"};
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(shop.blockers[i], nullptr) << blockers[i];
    EXPECT_EQ(shop.blockers[i]->name, blockers[i]);
    // The lookup by name must give this very object, so a second object of the same name found
    // first would fail here.
    EXPECT_EQ(scene->Find(blockers[i], true), shop.blockers[i]);
  }
  for (const char* list : {"ListSmallBox", "ListBigBox"})
    EXPECT_GE(scene->Find(list, true)->transform()->childCount(), 5) << list;
  EXPECT_GE(shop.ListInsideRoom.size(), 1u);
  // The walking test uses the first and last of these as the two ends of the pavement, so they
  // have to be different points.
  EXPECT_GE(shop.PointSpawn.size(), 2u);
  for (const char* sound : {"BG", "openDoorSound", "doorCloseSound", "TrashBinSound"}) {
    GameObject* g = scene->Find(sound, true);
    ASSERT_NE(g, nullptr) << sound;
    EXPECT_NE(g->GetComponent<engine::AudioSource>(), nullptr) << sound;
  }
  EXPECT_FALSE(shop.recolourable.empty());
  EXPECT_EQ(shop.binLids.size(), 1u);
}

TEST_F(ShopScene, AimingFindsTheFixturesAndTheBlockersHoldTheWingsShut) {
  Frames(1);
  const vec3 eyeUp(0, 1.6f, 0);
  // The counter's volume is found over its front edge, from the sales floor.
  const vec3 counter = shop.cashCounter->transform()->position();
  // The ray starts 3 m to the side at 1.7 m and climbs only 0.1 m on its way, so it passes above
  // the counter's origin almost level.
  EXPECT_EQ(FirstHit(counter + vec3(-3.f, 1.7f, 0.2f), counter + vec3(0, 1.8f, 0)), "CashierTrigger");
  // From behind the counter the goods laid out on it and the customer's hand are in reach.
  const vec3 view = shop.CameraReference->position();
  for (engine::Transform* slot : shop.counterSlots) {
    RaycastHit hit;
    // Aiming 5 cm above the slot keeps the ray off the surface the slot lies on. The ray ends at
    // that point, so only what stands between the eye and the goods counts, and hitting nothing is
    // fine.
    const vec3 to = slot->position() + vec3(0, 0.05f, 0);
    if (Physics::Raycast(view, glm::normalize(to - view), hit, glm::distance(view, to))) {
      EXPECT_NE(hit.gameObject()->name, "CashierTrigger") << slot->gameObject()->name;
    }
  }
  const vec3 hand = shop.FacePosition->position() + vec3(0, 1.15f, 0);
  EXPECT_NE(FirstHit(view, hand, glm::distance(view, hand)), "CashierTrigger");

  // The computer and the bin from where the player walks up to them.
  const vec3 screen = shop.InteractComputer->transform()->position();
  // The offset is in the computer's own space, so the spot stays in front of it if the layout
  // turns it. Only x and z are used; the eye height is set to 1.6 m.
  const vec3 front = shop.computerRoot->transform()->TransformPoint({0, 0, -1.4f});
  EXPECT_EQ(FirstHit(vec3(front.x, 1.6f, front.z), screen), "InteractComputer");
  const vec3 bin = shop.BoxDestroyer->transform()->position();
  const vec3 binFront = shop.BoxDestroyer->transform()->TransformPoint({0, 0, -1.6f});
  EXPECT_EQ(FirstHit(vec3(binFront.x, 1.6f, binFront.z), bin + vec3(0, 0.7f, 0)), "BoxDestroyer");

  // The entrance from the pavement.
  const vec3 door = shop.entranceDoor->transform()->TransformPoint({0.7f, 1.2f, 0});
  // rfind with position 0 can match only at the start, so 0 means the name begins with "door". A
  // miss gives an empty name and npos, which fails.
  EXPECT_EQ(Lower(FirstHit(door + vec3(0, 0.4f, -2.5f), door)).rfind("door", 0), 0u);

  // Each of the first four wings is closed to the walk and to furniture until bought.
  for (const auto& area : game::ShopPlan::instance()->expansionAreas) {
    // The sign of openingX tells which side the wing is on, and the start is moved 2 m back
    // towards the shop's middle. An opening at -6 starts the ray at -4, one at 6 starts it at 4,
    // both halfway along the opening.
    const vec3 from(area.openingX < 0 ? area.openingX + 2.f : area.openingX - 2.f, 1.f,
                    (area.openingZ.x + area.openingZ.y) * 0.5f);
    // Keeping z the same makes the ray run straight along x through the opening, so it can't slip
    // past the blocker at an angle.
    const vec3 to((area.area.min.x + area.area.max.x) * 0.5f, 1.f, from.z);
    EXPECT_NE(Lower(FirstHit(from, to, 6.f)).find("wall"), std::string::npos) << area.blocker;
  }

  // The tutorial's first shelf spot is in plain view from the start.
  const engine::Transform* start = shop.playerStart;
  const vec3 eye = start->position() + eyeUp;
  const vec3 spot = shop.tutorialShelfTransform->position() + vec3(0, 0.8f, 0);
  const vec3 dir = glm::normalize(spot - eye);
  // For unit vectors the dot product is the cosine of the angle between them. Above cos 35°, about
  // 0.82, the spot is less than 35° off the starting view.
  EXPECT_GT(glm::dot(dir, start->forward()), std::cos(glm::radians(35.f)));
  RaycastHit hit;
  // The ray stops at the spot, so any hit is an obstacle. The message is built only when the check
  // fails, which is when `hit` has been filled.
  EXPECT_FALSE(Physics::Raycast(eye, dir, hit, glm::distance(eye, spot))) << hit.gameObject()->name;
}

// Walks a customer-sized agent from `from` towards `to` for up to `seconds`; how close it got.
float WalkTo(engine::Scene& scene, vec3 from, vec3 to, float seconds) {
  GameObject* g = scene.CreateGameObject("Walker");
  g->transform()->SetPosition(from);
  auto* agent = g->AddComponent<engine::NavMeshAgent>();
  agent->radius = 0.35f;
  if (!agent->SetDestination(to)) return 1e9f;
  // Holds the closest approach so far, not the final distance, so an agent that reaches the goal
  // and drifts away still counts as arrived.
  float best = 1e9f;
  // Time is simulated: 25 seconds are 1500 frames of 1/60 s. The loop ends early once the agent is
  // within 0.5 m.
  for (int i = 0; i < static_cast<int>(seconds * 60) && best > 0.5f; ++i) {
    scene.Frame(1.0 / 60);
    const vec3 at = g->transform()->position();
    // Height is left out, so a goal set above or below the walking surface can still be reached.
    best = std::min(best, glm::length(vec3(at.x - to.x, 0, at.z - to.z)));
  }
  engine::DestroyImmediate(g);
  return best;
}

TEST_F(ShopScene, CustomersWalkFromTheStreetToEveryPlaceTheyUse) {
  auto* nav = scene->GetSystem<engine::NavMeshWorld>();
  if (!nav->hasMesh()) {
    ASSERT_TRUE(nav->Bake());
  }
  const vec3 street = shop.PointSpawn.front()->position();
  // Local +z is the front of a shelf, so this is where a customer would stand, 1.2 m out from it.
  const vec3 shelfSpot = shop.tutorialShelfTransform->TransformPoint({0, 0, 1.2f});
  struct Goal {
    const char* what;
    vec3 at;
  } goals[] = {{"first destination", shop.TargetWayPoint.front()->position()},
               {"queue head", shop.PayingZone->position()},
               {"the other end of the pavement", shop.PointSpawn.back()->position()},
               {"in front of the first shelf", shelfSpot}};
  for (const Goal& g : goals) EXPECT_LT(WalkTo(*scene, street, g.at, 25.f), 0.5f) << g.what;

  // The west wing is shut until its wall of boxes goes.
  const auto& wing = game::ShopPlan::instance()->expansionAreas.front();
  // The area is a flat rectangle: its x is world x and its y is world z.
  const vec3 inWing((wing.area.min.x + wing.area.max.x) * 0.5f, 0, (wing.area.min.y + wing.area.max.y) * 0.5f);
  const vec3 inShop = shop.TargetWayPoint.front()->position();
  EXPECT_GT(WalkTo(*scene, inShop, inWing, 8.f), 2.f);
  // The first blocker belongs to the first expansion area, the wing used here. The frame and the
  // flush come before the second walk, so that its path is asked for with the opening clear.
  shop.blockers[0]->SetActive(false);
  Frames(1);
  nav->FlushCarving();
  EXPECT_LT(WalkTo(*scene, inShop, inWing, 12.f), 0.5f);
}

// The set merges equal names, so a size below the number of slots means that two slots share a
// name.
std::set<std::string> SlotNames(const game::FurnitureTemplate& f) {
  std::set<std::string> names;
  for (const auto& row : f.slots)
    for (const engine::Transform* s : row) names.insert(s->gameObject()->name);
  return names;
}

TEST_F(ShopScene, TemplatesCopyWithTheNamesAndPartsTheGameReliesOn) {
  EXPECT_FALSE(prefabs.templatesRoot->activeSelf());

  GameObject* box = engine::Instantiate(prefabs.BoxSmall.root, nullptr);
  // The copy has no parent, so it can't inherit the inactive state of the templates' root. It must
  // come out active without further work.
  EXPECT_TRUE(box->activeInHierarchy());
  EXPECT_EQ(box->name, "Interactive Box");
  EXPECT_EQ(box->layer, game::layers::kDeliveryBox);
  EXPECT_NE(box->GetComponent<engine::Rigidbody>(), nullptr);
  auto* lid = box->GetComponent<engine::Animation>();
  ASSERT_NE(lid, nullptr);
  EXPECT_TRUE(lid->GetClip("Open") && lid->GetClip("Close"));
  EXPECT_GE(prefabs.BoxSmall.slots.size(), 8u);

  GameObject* big = engine::Instantiate(prefabs.BoxLarg.root, nullptr);
  EXPECT_EQ(big->name, "BigBox");
  EXPECT_EQ(big->layer, game::layers::kBigBox);
  engine::Transform* canvas = big->transform()->Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_GT(canvas->childCount(), 0);

  ASSERT_EQ(prefabs.furniture.size(), 5u);
  std::set<std::string> kinds;
  for (const game::FurnitureTemplate& f : prefabs.furniture) {
    SCOPED_TRACE(f.root->name);
    const std::string kind = game::ModelKindName(f.product->kind);
    kinds.insert(kind);
    EXPECT_NE(Lower(f.root->name).find(kind), std::string::npos);
    GameObject* copy = engine::Instantiate(f.root, nullptr);
    engine::Transform* t = copy->transform();
    EXPECT_EQ(copy->name, f.root->name);
    EXPECT_EQ(copy->layer, game::layers::kFurniture);
    // Children are reached by index: 0 to 3 are the rows, 4 holds the meshes measured below, 5 is
    // the customer's spot and 6 starts switched off. The ASSERT ends the test before a GetChild
    // could go out of range.
    ASSERT_GE(t->childCount(), 8);
    for (int r = 0; r < 4; ++r) {
      engine::Transform* row = t->GetChild(r);
      EXPECT_EQ(row->gameObject()->name, "Row" + std::to_string(r));
      // Child 4 of a row leads through its first child to the price text. The screenshot's
      // stocking code writes prices by the same path of indices, so reordering these children
      // breaks both.
      ASSERT_GE(row->childCount(), 5);
      engine::Transform* tag = row->GetChild(4);
      EXPECT_EQ(tag->gameObject()->name, "PriceTag");
      ASSERT_GT(tag->childCount(), 0);
      EXPECT_EQ(tag->GetChild(0)->gameObject()->name, "PriceBG");
      ASSERT_GT(tag->GetChild(0)->childCount(), 0);
      EXPECT_NE(tag->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Text>(), nullptr);
      EXPECT_NE(row->Find("arrow"), nullptr);
      EXPECT_TRUE(HasTrigger(row->gameObject()));
      // A slot sits two levels below its row, inside a holder. The slot lists refer to the
      // template, so they are compared with the template's rows and not with those of the copy.
      for (const engine::Transform* slot : f.slots[r]) EXPECT_EQ(slot->parent()->parent(), f.rows[r]->transform());
    }
    // Slot records are keyed by slot name within the unit.
    std::size_t slotCount = 0;
    for (const auto& row : f.slots) slotCount += row.size();
    EXPECT_EQ(SlotNames(f).size(), slotCount);
    // The customer's spot is in front and faces the unit.
    engine::Transform* point = t->GetChild(5);
    EXPECT_EQ(point->gameObject()->name, "PointTarget");
    EXPECT_GT(point->localPosition().z, 0.f);
    // A positive dot product means the point's forward is less than 90° away from the direction to
    // the unit.
    EXPECT_GT(glm::dot(point->forward(), t->position() - point->position()), 0.f);
    EXPECT_EQ(t->GetChild(6)->gameObject()->layer, game::layers::kHeld);
    EXPECT_FALSE(t->GetChild(6)->gameObject()->activeSelf());

    // Unpacked at 0.27 m with the placing scale, it stands on the floor.
    t->SetPosition({0, 0.27f, 0});
    // Scaling works from the pivot, so the base must lie about 0.27 / 1.38 = 0.196 below it in
    // local units to touch the floor at this height.
    t->SetLocalScale({1.4f, 1.38f, 1.35f});
    // Starts far too high, so a unit without any mesh fails the floor check instead of passing by
    // default.
    float lowest = 1e9f;
    for (auto* r : t->GetChild(4)->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      vec3 lo, hi;
      r->GetWorldBounds(lo, hi);
      lowest = std::min(lowest, lo.y);
    }
    EXPECT_NEAR(lowest, 0.f, 0.04f);
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"shelf", "fridge", "freezer"}));
}

TEST_F(ShopScene, EveryProductFitsItsBoxAndTheShelves) {
  for (const auto& [name, tpl] : prefabs.unitTemplates) {
    SCOPED_TRACE(name);
    GameObject* unit = engine::Instantiate(tpl, nullptr);
    // Starts inside out, so the first renderer's bounds replace both corners and later ones only
    // widen them. With no renderer, lo.y stays at 1e9 and the pivot check fails.
    vec3 lo(1e9f), hi(-1e9f);
    for (auto* r : unit->GetComponentsInChildren<engine::MeshRenderer>()) {
      vec3 a, b;
      r->GetWorldBounds(a, b);
      lo = glm::min(lo, a);
      hi = glm::max(hi, b);
    }
    const vec3 size = hi - lo;
    EXPECT_NEAR(lo.y, 0.f, 0.002f);  // pivot at the bottom: stands on a slot
    // In a box slot (0.37 of the slot scale), under the lid and beside its neighbours.
    const float inBox = 0.37f * game::kBoxSlotScale;
    // The unit is measured at its template size, so both scales are multiplied in. Its height
    // times kBoxSlotScale must stay below 0.33 / 0.37, about 0.89.
    EXPECT_LT(size.y * inBox, 0.33f);
    EXPECT_LT(size.x * inBox, 0.14f);
    // Restored on a shelf slot (1.3), below the next board and beside its neighbours.
    const float onShelf = 1.3f * game::kShelfSlotScale;
    // The same sum for shelves is tighter: height times kShelfSlotScale must stay below 0.29 /
    // 1.3, about 0.22.
    EXPECT_LT(size.y * onShelf, 0.29f);
    EXPECT_LT(size.x * onShelf, 0.21f);
  }
  // The catalogue tabs carry these templates.
  const game::Catalogue& c = *game::Catalogue::instance();
  // The two lists are matched by position below, so their lengths must agree before indexing
  // starts.
  ASSERT_EQ(prefabs.tabs.size(), c.tabs.size());
  for (std::size_t t = 0; t < c.tabs.size(); ++t)
    for (std::size_t i = 0; i < c.tabs[t].products.size(); ++i) {
      const game::ShopItem& item = prefabs.tabs[t][i];
      ASSERT_TRUE(item.OBJ) << item.NameItem;
      EXPECT_EQ(item.OBJ->name, c.tabs[t].products[i].templateName);
      EXPECT_EQ(item.ImageIcon, c.tabs[t].products[i].icon);
    }
}

// ---- the layout file ----

engine::DataValue ShopJson() {
  std::ifstream in(std::string(TOVI_CONTENT_DIR) + "/shop.json");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return *engine::DataValue::Parse(text);
}

TEST(ShopPlan, BrokenLayoutNamesFieldAndProblem) {
  using engine::DataValue;
  // Each case spoils one thing in a fresh copy of the real layout. `expected` names the file, the
  // path of the field and the problem.
  struct Case {
    const char* what;
    std::function<void(DataValue&)> breakIt;
    std::string expected;
  };
  auto points = [](std::initializer_list<std::array<double, 3>> pts) {
    DataValue list = DataValue::MakeArray();
    for (auto& p : pts) list.Push(DataValue::MakeArray({p[0], p[1], p[2]}));
    return list;
  };
  const std::vector<Case> cases = {
      {"no tutorial shelf spot",
       [](DataValue& d) {
         // The object is rebuilt from every entry but one, which leaves the key truly absent
         // rather than empty.
         DataValue anchors = DataValue::MakeObject();
         for (auto& [k, v] : d["anchors"].AsObject())
           if (k != "tutorialShelf") anchors.Set(k, v);
         d.Set("anchors", anchors);
       },
       "shop.json: anchors.tutorialShelf: missing"},
      {"too few box spots",
       [&](DataValue& d) {
         d.Set("listSmallBox", points({{0, 0.3, 14}, {1, 0.3, 14}, {2, 0.3, 14}}));
       },
       "shop.json: listSmallBox: needs at least 5 points, found 3"},
      {"exit next to the entrance",
       [&](DataValue& d) {
         // The points are 3 m apart in x and level in z, which is under the 5 m minimum.
         d.Set("pointSpawn", points({{-14, 0, -2}, {-11, 0, -2}}));
       },
       "shop.json: pointSpawn[1]: is within 5 m of pointSpawn[0]"},
      {"big box spot on the sales floor",
       [&](DataValue& d) {
         // Five points satisfy the minimum count, and only the first lies at z = 5, so the
         // position rule is what trips. The message gives x and z, without the height of 0.6.
         d.Set("listBigBox", points({{0, 0.6, 5}, {1, 0.6, 14}, {2, 0.6, 14}, {3, 0.6, 14}, {4, 0.6, 14}}));
       },
       "shop.json: listBigBox[0]: (0.000000, 5.000000) lies outside the storage room"},
      {"blockers out of order", [](DataValue& d) { d["expansionAreas"].MutableArray()[1].Set("blocker", "BoxSix"); },
       "shop.json: expansionAreas[1].blocker: \"BoxSix\" must be \"BoxTwo\""},
      {"entrance not named as a door", [](DataValue& d) { d["entranceDoor"].Set("name", "FrontGate"); },
       "shop.json: entranceDoor.name: \"FrontGate\" must start with \"door\""},
      {"an idle look far away",
       [](DataValue& d) {
         // 1e308 is a finite double but far beyond what a float can hold, so the range has to be
         // checked on the value as read. Index 1 in the message is the y component.
         d["anchors"]["lookAtIdle"].Set("position", DataValue::MakeArray({0, 1e308, 0}));
       },
       "shop.json: anchors.lookAtIdle.position[1]: expected a number from -100000 to 100000"},
      {"position as text", [](DataValue& d) { d["computer"].Set("position", "corner"); },
       "shop.json: computer.position: expected a list of 3 numbers"},
      {"paint that is no colour", [](DataValue& d) { d.Set("paint", "teal"); },
       "shop.json: paint: expected a colour written as \"#RRGGBB\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataValue doc = ShopJson();
    c.breakIt(doc);
    // Errors gather in the reader, so each case gets its own; a shared one could match text left
    // by an earlier case.
    engine::DataReader reader("shop.json");
    EXPECT_FALSE(game::ShopPlan::Read(doc, reader).has_value());
    // A substring is enough here, since one broken field may cause further messages. The
    // wallHeight cases below compare the whole list instead.
    EXPECT_NE(reader.ErrorText().find(c.expected), std::string::npos) << reader.ErrorText();
  }
  // A field of the wrong kind is one fault, not also a value out of range.
  for (const auto& [value, expected] : std::vector<std::pair<DataValue, std::string>>{
           {DataValue("high"), "shop.json: wallHeight: expected a number, found text"},
           {DataValue(1e300), "shop.json: wallHeight: is too large; it must be 2.4 to 6"}}) {
    DataValue doc = ShopJson();
    doc.Set("wallHeight", value);
    engine::DataReader reader("shop.json");
    EXPECT_FALSE(game::ShopPlan::Read(doc, reader).has_value());
    // Comparing the full list proves there is exactly one message, so a value of the wrong kind is
    // not reported again as out of range.
    EXPECT_EQ(reader.errors(), std::vector<std::string>{expected});
  }
  // The untouched file must be accepted; otherwise the rejections above could come from a fault
  // already in the layout.
  DataValue doc = ShopJson();
  engine::DataReader reader("shop.json");
  EXPECT_TRUE(game::ShopPlan::Read(doc, reader).has_value()) << reader.ErrorText();
}

}  // namespace
