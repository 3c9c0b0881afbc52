/*
 * Turns the parsed shop.json into a ShopPlan and keeps the loaded plan for the rest of the game.
 * Read passes one document, one DataReader and one plan through the section readers, and only then
 * through CheckPlacement, which compares the sections with each other. Problems gather in the
 * DataReader instead of stopping the work, so a designer sees many at once; the helpers fall back
 * on default values after a problem, and a plan counts only while r.ok() holds. Load stores a good
 * plan in PlanSlot(), and instance() gives null until that has happened.
 */
#include "game/kit/ShopPlan.h"

#include <memory>

#include "game/kit/SceneLook.h"

namespace game {

using engine::DataReader;
using engine::DataValue;
using glm::vec2;
using glm::vec3;

// ---------------------------------------------------------------------------------------------
// Reading the layout

namespace {

// Holds the loaded plan. The static inside the function is built on first use and starts empty. A
// later successful Load replaces the plan and destroys the old one, so a pointer from instance()
// must not be kept across a Load.
std::unique_ptr<ShopPlan>& PlanSlot() {
  static std::unique_ptr<ShopPlan> p;
  return p;
}

std::string Q(const std::string& s) { return "\"" + s + "\""; }

// A required point. If the key is absent, or `obj` is no object, the problem is recorded and the
// origin comes back, so callers need no check of their own: Read drops the plan later because
// r.ok() fails.
vec3 Point(DataReader& r, const DataValue& obj, const std::string& key, const std::string& path) {
  vec3 p(0.f);
  const std::string at = DataReader::Join(path, key);
  const DataValue* v = obj.IsObject() ? obj.Find(key) : nullptr;
  if (!v)
    r.Error(at, "missing");
  else
    ReadFloats(r, *v, at, 3, &p.x);
  return p;
}

// Position is required once the object is there; yaw and pitch may be left out and are then 0.
// `at` carries the full path down, so a bad position is reported as, say, anchors.flyOut.position.
PlanPose Pose(DataReader& r, const DataValue& obj, const std::string& key, const std::string& path) {
  PlanPose pose;
  const std::string at = DataReader::Join(path, key);
  const DataValue& v = r.Object(obj, key, path);
  if (!v.IsObject()) return pose;
  pose.position = Point(r, v, "position", at);
  pose.yaw = static_cast<float>(r.OptNumber(v, "yaw", at, 0));
  pose.pitch = static_cast<float>(r.OptNumber(v, "pitch", at, 0));
  return pose;
}

// A top-level list of points. Entries that fail to read are left out, which would shift the later
// indices, but each one also records a problem, so CheckPlacement only runs on lists whose indices
// match the file.
std::vector<vec3> Points(DataReader& r, const DataValue& obj, const std::string& key, std::size_t atLeast) {
  std::vector<vec3> out;
  const DataValue& list = r.Array(obj, key, "");
  if (!list.IsArray()) return out;
  // A list that is too short is still read to its end, so its malformed points are reported in the
  // same run.
  if (list.size() < atLeast)
    r.Error(key, "needs at least " + std::to_string(atLeast) + " points, found " + std::to_string(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) {
    vec3 p(0.f);
    if (ReadFloats(r, list.AsArray()[i], DataReader::Index(key, i), 3, &p.x)) out.push_back(p);
  }
  return out;
}

PlanArea Area(DataReader& r, const DataValue& obj, const std::string& key, const std::string& path) {
  PlanArea a;
  const std::string at = DataReader::Join(path, key);
  const DataValue& v = r.Object(obj, key, path);
  if (!v.IsObject()) return a;
  const DataValue* mn = v.Find("min");
  const DataValue* mx = v.Find("max");
  if (!mn) r.Error(DataReader::Join(at, "min"), "missing");
  if (!mx) r.Error(DataReader::Join(at, "max"), "missing");
  // ReadFloats fills two floats from the address of x, so x and y of the vec2 get the x and z of
  // the corner. The chain compares the corners only after both have been read. Equal edges are
  // refused too: min [0, 0] with max [0, 5] has no width and fails on 0 >= 0.
  if (mn && mx && ReadFloats(r, *mn, DataReader::Join(at, "min"), 2, &a.min.x) &&
      ReadFloats(r, *mx, DataReader::Join(at, "max"), 2, &a.max.x) && (a.min.x >= a.max.x || a.min.y >= a.max.y))
    r.Error(at, "min must be below max on both axes");
  return a;
}

// Tests x and z only; height plays no part. The centimetre of margin lets a point lie on the edge
// despite rounding: with max.x = 6, x = 6.005 passes and x = 6.02 is reported.
void MustBeIn(DataReader& r, const PlanArea& a, const std::string& areaName, vec3 p, const std::string& path) {
  if (!a.Contains(p, 0.01f))
    r.Error(path, "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") lies outside the " + areaName);
}

}  // namespace

namespace {

// The building: its name, walls, paint and rooms.
void ReadBuilding(DataReader& r, const DataValue& doc, ShopPlan& p) {
  p.shopName = r.String(doc, "shopName", "");
  p.wallHeight = static_cast<float>(r.Number(doc, "wallHeight", ""));
  // The range is checked only if the field is present, so leaving it out does not bring a range
  // problem as well. Optional fields such as wallThickness need no such guard, since their default
  // lies inside the range.
  if (doc.Has("wallHeight")) r.CheckRange(p.wallHeight, 2.4, 6, "wallHeight");
  p.wallThickness = static_cast<float>(r.OptNumber(doc, "wallThickness", "", 0.2));
  r.CheckRange(p.wallThickness, 0.05, 1, "wallThickness");
  // Without this field the plan keeps the default paint set in the struct.
  if (doc.Has("paint")) {
    const std::string text = r.String(doc, "paint", "");
    if (auto c = ParseHexColour(text))
      p.paint = *c;
    else
      r.Error("paint", "expected a colour written as \"#RRGGBB\"");
  }

  const DataValue& rooms = r.Object(doc, "rooms", "");
  if (rooms.IsObject()) {
    p.salesFloor = Area(r, rooms, "salesFloor", "rooms");
    p.storage = Area(r, rooms, "storage", "rooms");
    p.pavement = Area(r, rooms, "pavement", "rooms");
    p.road = Area(r, rooms, "road", "rooms");
  }
}

// The four expansion areas with their blockers, and the four held markers.
void ReadExpansions(DataReader& r, const DataValue& doc, ShopPlan& p) {
  // The order matters: entries 0 to 3 name the blockers of the expansion areas, entries 4 to 7 the
  // held markers.
  static const char* kBlockers[8] = {"BoxOne",  "BoxTwo", "BoxThree", "BoxFour",
                                     "BoxFive", "BoxSix", "BoxSeven", "BoxEight"};
  const DataValue& areas = r.Array(doc, "expansionAreas", "");
  if (areas.IsArray()) {
    if (areas.size() != 4) r.Error("expansionAreas", "must list 4 areas, found " + std::to_string(areas.size()));
    // A wrong count is already a problem, but up to four areas are still read so that their own
    // mistakes show. The bound of 4 also keeps kBlockers[i] within the names meant for areas.
    for (std::size_t i = 0; i < areas.size() && i < 4; ++i) {
      const std::string path = DataReader::Index("expansionAreas", i);
      const DataValue& v = areas.AsArray()[i];
      ShopPlan::ExpansionArea e;
      e.blocker = r.String(v, "blocker", path);
      // The position in the list decides the expansion number, so the name has to agree with it:
      // the second entry, i = 1, must be BoxTwo.
      if (v.IsObject() && v.Has("blocker") && e.blocker != kBlockers[i])
        r.Error(DataReader::Join(path, "blocker"), Q(e.blocker) + " must be " + Q(kBlockers[i]) + " (list order)");
      if (v.IsObject()) {
        const DataValue* mn = v.Find("min");
        const DataValue* mx = v.Find("max");
        if (!mn || !mx) r.Error(path, "needs min and max");
        if (mn) ReadFloats(r, *mn, DataReader::Join(path, "min"), 2, &e.area.min.x);
        if (mx) ReadFloats(r, *mx, DataReader::Join(path, "max"), 2, &e.area.max.x);
      }
      e.openingX = static_cast<float>(r.Number(v, "openingX", path));
      // Here x is the lower z of the opening and y the higher one. Equal ends are refused, so [2,
      // 2] fails while [2, 4] passes.
      const DataValue* oz = v.IsObject() ? v.Find("openingZ") : nullptr;
      if (!oz)
        r.Error(DataReader::Join(path, "openingZ"), "missing");
      else if (ReadFloats(r, *oz, DataReader::Join(path, "openingZ"), 2, &e.openingZ.x) && e.openingZ.x >= e.openingZ.y)
        r.Error(DataReader::Join(path, "openingZ"), "must run from a lower to a higher z");
      p.expansionAreas.push_back(e);
    }
  }
  const DataValue& held = r.Object(doc, "heldBlockers", "");
  if (held.IsObject())
    for (int i = 4; i < 8; ++i) p.heldBlockers.emplace_back(kBlockers[i], Point(r, held, kBlockers[i], "heldBlockers"));
}

void ReadDoors(DataReader& r, const DataValue& doc, ShopPlan& p) {
  // Both doors share this reader; `atKey` names the field for the position, because one door is
  // placed by its hinge and the other by its centre.
  auto door = [&](const char* key, const char* atKey) {
    ShopPlan::Door d;
    const DataValue& v = r.Object(doc, key, "");
    if (!v.IsObject()) return d;
    d.name = r.String(v, "name", key);
    if (v.Has("name") && v.Find("name")->IsString() && std::string(d.name).find_first_of("/") != std::string::npos)
      r.Error(DataReader::Join(key, "name"), "must not contain \"/\"");
    d.at = Point(r, v, atKey, key);
    d.width = static_cast<float>(r.Number(v, "width", key));
    d.height = static_cast<float>(r.Number(v, "height", key));
    if (v.Has("width")) r.CheckRange(d.width, 0.8, 4, DataReader::Join(key, "width"));
    if (v.Has("height")) r.CheckRange(d.height, 1.9, 3, DataReader::Join(key, "height"));
    return d;
  };
  p.entranceDoor = door("entranceDoor", "hinge");
  p.storageDoor = door("storageDoor", "center");
  {
    // The comparison runs on a lower-case copy, so the plan keeps the name as written. rfind with
    // position 0 matches only at the start: "Door_Main" passes for the entrance and "FrontDoor"
    // does not.
    std::string low = p.entranceDoor.name;
    for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Aiming treats an object as a shop door by its name.
    if (!p.entranceDoor.name.empty() && low.rfind("door", 0) != 0)
      r.Error("entranceDoor.name", Q(p.entranceDoor.name) + " must start with \"door\"");
    // Looser than the entrance: "door" may appear anywhere in the name, so "StorageDoor" passes.
    low = p.storageDoor.name;
    for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!p.storageDoor.name.empty() && low.find("door") == std::string::npos)
      r.Error("storageDoor.name", Q(p.storageDoor.name) + " must contain \"door\"");
  }
}

// The counters, the computer, the bin, the window display and the sign.
void ReadFixtures(DataReader& r, const DataValue& doc, ShopPlan& p) {
  const DataValue& counter = r.Object(doc, "cashCounter", "");
  if (counter.IsObject()) {
    p.cashCounter.position = Point(r, counter, "position", "cashCounter");
    p.cashCounter.yaw = static_cast<float>(r.OptNumber(counter, "yaw", "cashCounter", 0));
    p.counterLength = static_cast<float>(r.Number(counter, "length", "cashCounter"));
    if (counter.Has("length")) r.CheckRange(p.counterLength, 1.5, 6, "cashCounter.length");
  }
  // The side checkout is optional. Without the key, `present` stays false and CheckPlacement skips
  // it; a value of another kind is reported below.
  if (const DataValue* side = doc.Find("sideCashier"); side && side->IsObject()) {
    auto& k = p.sideCashier;
    k.present = true;
    k.expansion = static_cast<int>(r.Number(*side, "expansion", "sideCashier"));
    if (side->Has("expansion")) r.CheckRange(k.expansion, 1, 4, "sideCashier.expansion");
    k.pose.position = Point(r, *side, "position", "sideCashier");
    k.pose.yaw = static_cast<float>(r.OptNumber(*side, "yaw", "sideCashier", 0));
    k.length = static_cast<float>(r.OptNumber(*side, "length", "sideCashier", 2.2));
    r.CheckRange(k.length, 1.5, 6, "sideCashier.length");
  } else if (doc.Has("sideCashier")) {
    r.Error("sideCashier", "must be an object");
  }
  auto fixture = [&](const char* key) {
    PlanPose pose;
    const DataValue& v = r.Object(doc, key, "");
    if (v.IsObject()) {
      pose.position = Point(r, v, "position", key);
      pose.yaw = static_cast<float>(r.OptNumber(v, "yaw", key, 0));
    }
    return pose;
  };
  p.computer = fixture("computer");
  p.trashBin = fixture("trashBin");
  p.windowDisplay = fixture("windowDisplay");
  p.sign = fixture("sign");
  // The fixture reader returns only a pose, so the widths, which just these two fixtures have, are
  // read in a second look at the same objects.
  if (const DataValue* w = doc.Find("windowDisplay"); w && w->IsObject())
    p.windowDisplayWidth = static_cast<float>(r.OptNumber(*w, "width", "windowDisplay", 3));
  if (const DataValue* w = doc.Find("sign"); w && w->IsObject())
    p.signWidth = static_cast<float>(r.OptNumber(*w, "width", "sign", 6));
}

// The named places, the customers' tuning and the spawn and delivery points.
void ReadPlaces(DataReader& r, const DataValue& doc, ShopPlan& p) {
  const DataValue& anchors = r.Object(doc, "anchors", "");
  if (anchors.IsObject()) {
    p.playerStart = Pose(r, anchors, "playerStart", "anchors");
    p.tutorialShelf = Pose(r, anchors, "tutorialShelf", "anchors");
    p.payingZone = Pose(r, anchors, "payingZone", "anchors");
    p.facePosition = Pose(r, anchors, "facePosition", "anchors");
    p.flyOut = Pose(r, anchors, "flyOut", "anchors");
    p.cameraReference = Pose(r, anchors, "cameraReference", "anchors");
    const DataValue& look = r.Object(anchors, "lookAtIdle", "anchors");
    if (look.IsObject()) p.lookAtIdle = Point(r, look, "position", "anchors.lookAtIdle");
  }
  // Leaving out the whole block keeps the struct's defaults, which equal the defaults given here
  // field by field. Change both together, or an empty block and an absent one will behave
  // differently.
  if (const DataValue* c = doc.Find("customers"); c && c->IsObject()) {
    auto& k = p.customers;
    // The cast cuts a fraction off before the range check, so the check judges the value the game
    // will use.
    k.allowance = static_cast<int>(r.OptNumber(*c, "allowance", "customers", 5));
    r.CheckRange(k.allowance, 0, 50, "customers.allowance");
    k.limit = static_cast<int>(r.OptNumber(*c, "limit", "customers", 5));
    r.CheckRange(k.limit, 0, 200, "customers.limit");
    k.firstWait = static_cast<float>(r.OptNumber(*c, "firstWait", "customers", 5));
    r.CheckRange(k.firstWait, 0, 600, "customers.firstWait");
    k.giveUpSeconds = static_cast<float>(r.OptNumber(*c, "giveUpSeconds", "customers", 20));
    r.CheckRange(k.giveUpSeconds, 1, 600, "customers.giveUpSeconds");
    k.figures = static_cast<int>(r.OptNumber(*c, "figures", "customers", 6));
    r.CheckRange(k.figures, 1, 24, "customers.figures");
  }
  p.pointSpawn = Points(r, doc, "pointSpawn", 2);
  p.targetWayPoint = Points(r, doc, "targetWayPoint", 1);
  // Orders put up to five lines in a basket, one spawn point each.
  p.listSmallBox = Points(r, doc, "listSmallBox", 5);
  p.listBigBox = Points(r, doc, "listBigBox", 5);
  if (doc.Has("bigBoxYaw")) p.bigBoxYaw = static_cast<float>(r.Number(doc, "bigBoxYaw", ""));
  p.listInsideRoom = Points(r, doc, "listInsideRoom", 1);
}

// Where things stand, once every field read: each in the room it belongs to.
void CheckPlacement(DataReader& r, const ShopPlan& p) {
  // Starting j at i + 1 visits each pair once and puts the problem on the later point. A distance
  // of exactly 5 is refused as well, and height counts towards it.
  for (std::size_t i = 0; i < p.pointSpawn.size(); ++i)
    for (std::size_t j = i + 1; j < p.pointSpawn.size(); ++j)
      if (glm::distance(p.pointSpawn[i], p.pointSpawn[j]) <= 5.f)
        r.Error(DataReader::Index("pointSpawn", j), "is within 5 m of pointSpawn[" + std::to_string(i) +
                                                        "]: a customer's exit must be away from its entrance");
  for (std::size_t i = 0; i < p.targetWayPoint.size(); ++i)
    MustBeIn(r, p.salesFloor, "sales floor", p.targetWayPoint[i], DataReader::Index("targetWayPoint", i));
  // Names and data run in parallel: both arrays must keep the same order, or problems would be
  // reported under the wrong list.
  const char* lists[3] = {"listSmallBox", "listBigBox", "listInsideRoom"};
  const std::vector<vec3>* listData[3] = {&p.listSmallBox, &p.listBigBox, &p.listInsideRoom};
  for (int l = 0; l < 3; ++l)
    for (std::size_t i = 0; i < listData[l]->size(); ++i)
      MustBeIn(r, p.storage, "storage room", (*listData[l])[i], DataReader::Index(lists[l], i));
  MustBeIn(r, p.salesFloor, "sales floor", p.playerStart.position, "anchors.playerStart.position");
  MustBeIn(r, p.salesFloor, "sales floor", p.tutorialShelf.position, "anchors.tutorialShelf.position");
  MustBeIn(r, p.salesFloor, "sales floor", p.payingZone.position, "anchors.payingZone.position");
  MustBeIn(r, p.salesFloor, "sales floor", p.cashCounter.position, "cashCounter.position");
  MustBeIn(r, p.storage, "storage room", p.computer.position, "computer.position");
  // Expansions count from 1 and the vector from 0, so expansion 3 is looked up at index 2. The
  // bounds are tested first because the index comes from the file.
  if (p.sideCashier.present && p.sideCashier.expansion >= 1 &&
      p.sideCashier.expansion <= static_cast<int>(p.expansionAreas.size()))
    MustBeIn(r, p.expansionAreas[static_cast<std::size_t>(p.sideCashier.expansion - 1)].area,
             "room of expansion " + std::to_string(p.sideCashier.expansion), p.sideCashier.pose.position,
             "sideCashier.position");
  MustBeIn(r, p.storage, "storage room", p.trashBin.position, "trashBin.position");
  // A PlanArea stores z in the y of its corners, so min.y is the z of the front edge. The door may
  // be off that line by a centimetre at most.
  if (std::abs(p.entranceDoor.at.z - p.salesFloor.min.y) > 0.01f)
    r.Error("entranceDoor.hinge",
            "must stand on the front of the sales floor (z = " + std::to_string(p.salesFloor.min.y) + ")");
  // The same test against the back edge, max.y, where the sales floor ends towards the storage
  // room.
  if (std::abs(p.storageDoor.at.z - p.salesFloor.max.y) > 0.01f)
    r.Error("storageDoor.center", "must stand on the wall between the sales floor and the storage room (z = " +
                                      std::to_string(p.salesFloor.max.y) + ")");
}

}  // namespace

std::optional<ShopPlan> ShopPlan::Read(const DataValue& doc, DataReader& r) {
  // Set here as well as in LoadContentFile, so the limit also holds for a caller that brings its
  // own reader.
  r.SetNumberLimit(kContentNumberLimit);
  ShopPlan p;
  if (!doc.IsObject()) {
    r.Error("", "expected an object");
    return std::nullopt;
  }
  ReadBuilding(r, doc, p);
  ReadExpansions(r, doc, p);
  ReadDoors(r, doc, p);
  ReadFixtures(r, doc, p);
  ReadPlaces(r, doc, p);
  // Stops before the placement checks if a field failed. Otherwise they would measure against
  // defaults, such as a room of zero size, and bury the real mistake under follow-up problems.
  if (!r.ok()) return std::nullopt;
  CheckPlacement(r, p);
  if (!r.ok()) return std::nullopt;
  return p;
}

// The lambda runs only after Read has succeeded, so a failed Load leaves the previous plan in use.
// The plan is moved into the slot, not copied.
bool ShopPlan::Load(const std::string& contentDir, std::string* error) {
  return LoadContentFile<ShopPlan>(contentDir, "shop.json", error,
                                   [](ShopPlan plan) { PlanSlot() = std::make_unique<ShopPlan>(std::move(plan)); });
}

const ShopPlan* ShopPlan::instance() { return PlanSlot().get(); }

}  // namespace game
