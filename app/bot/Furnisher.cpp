#include "app/bot/Furnisher.h"

#include <algorithm>
#include <cmath>

namespace bot {
namespace {

const std::string kButtons = "HUD/Gameplay/";
constexpr float kSideGap = 0.2f;       // between two units standing side by side
constexpr float kBackGap = 0.15f;      // between two units standing back to back
constexpr float kAisle = 2.2f;         // between two units facing each other
constexpr float kFrontClear = 3.0f;    // kept free inside the entrance wall: the queue, the window
constexpr float kBackClear = 1.0f;     // kept free along the storage room's wall: the way through
constexpr float kCounterClear = 1.2f;  // kept free round a counter: its queue and its cashier
constexpr float kOnMesh = 0.2f;        // a way that ends this close to a point reaches it

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.f, v.z}; }
glm::vec3 Facing(float yaw) {
  const float r = glm::radians(yaw);
  return {std::sin(r), 0.f, std::cos(r)};
}
glm::vec3 RightOf(float yaw) {
  const float r = glm::radians(yaw);
  return {std::cos(r), 0.f, -std::sin(r)};
}
float Wrap(float degrees) {
  degrees = std::fmod(degrees, 360.f);
  return degrees < 0.f ? degrees + 360.f : degrees;
}
// Quarter turns (0 to 3) from one heading to another.
int QuarterTurns(float from, float to) { return static_cast<int>(std::lround(Wrap(to - from) / 90.f)) % 4; }

bool Overlap(const glm::vec2& aMin, const glm::vec2& aMax, const glm::vec2& bMin, const glm::vec2& bMax, float gap) {
  return aMin.x < bMax.x + gap && bMin.x < aMax.x + gap && aMin.y < bMax.y + gap && bMin.y < aMax.y + gap;
}

glm::vec3 Vec(const Json& reply) {
  return {Element(reply, "value", 0), Element(reply, "value", 1), Element(reply, "value", 2)};
}

}  // namespace

// ---- what the bot sees of the floor -------------------------------------------------------------

Furnisher::Floor Furnisher::ReadFloor() {
  Floor f;
  const std::vector<Json> entrance = eyes_.Find("DoorEntrance"), storage = eyes_.Find("StoreRoomDoor");
  if (entrance.empty() || storage.empty()) return f;
  f.entrance = Flat(Eyes::Where(entrance[0]));
  f.storage = Flat(Eyes::Where(storage[0]));
  const glm::vec3 d = f.storage - f.entrance;
  if (glm::length(d) < 1.f) return f;
  f.inward = glm::normalize(d);
  f.known = true;
  return f;
}

bool Furnisher::Behind(const Floor& floor, const glm::vec3& at) const {
  return floor.known && glm::dot(Flat(at) - floor.storage, floor.inward) > 0.f;
}

std::vector<Furnisher::Piece> Furnisher::Pieces() {
  std::vector<Piece> out;
  for (const Json& o : eyes_.FindComponent("ToviShelf")) {
    if (Value(o, "path", "").find('/') != std::string::npos) continue;  // templates, or in hand
    out.push_back({Value(o, "name", ""), Eyes::Where(o), Element(o, "euler", 1)});
  }
  return out;
}

std::vector<Furnisher::Piece> Furnisher::Unplaced() {
  const Floor floor = ReadFloor();
  std::vector<Piece> out;
  for (const Piece& p : Pieces())
    if (Behind(floor, p.position)) out.push_back(p);
  return out;
}

glm::vec2 Furnisher::Size(const std::string& name) {
  auto it = sizes_.find(name);
  if (it != sizes_.end()) return it->second;
  const glm::vec3 size =
      Vec(link_.Call({{"cmd", "get"}, {"component", "BoxCollider"}, {"object", name}, {"field", "size"}}));
  const glm::vec3 scale =
      Vec(link_.Call({{"cmd", "get"}, {"component", "Transform"}, {"object", name}, {"field", "localScale"}}));
  glm::vec2 s(size.x * scale.x, size.z * scale.z);
  if (s.x <= 0.f || s.y <= 0.f) s = {2.f, 0.7f};  // not told: about a shelf unit
  return sizes_[name] = s;
}

float Furnisher::StandOff(const std::string& name) {
  auto it = standOffs_.find(name);
  if (it != standOffs_.end()) return it->second;
  float best = 1e9f;
  for (const Piece& p : Pieces()) {
    if (p.name != name) continue;
    for (const Json& t : eyes_.Find("PointTarget")) {
      if (Value(t, "path", "") != name + "/PointTarget") continue;
      best = std::min(best, glm::length(Flat(Eyes::Where(t) - p.position)));
    }
  }
  return standOffs_[name] = best < 5.f ? best : 1.2f;
}

Furnisher::Box Furnisher::Footprint(const std::string& name, const glm::vec3& at, float yaw) {
  const glm::vec2 s = Size(name);
  const float c = std::abs(std::cos(glm::radians(yaw))), n = std::abs(std::sin(glm::radians(yaw)));
  const glm::vec2 half(c * s.x / 2 + n * s.y / 2, n * s.x / 2 + c * s.y / 2);
  return {glm::vec2(at.x, at.z) - half, glm::vec2(at.x, at.z) + half};
}

std::vector<Furnisher::Box> Furnisher::Counters() {
  std::vector<Box> out;
  for (const Json& o : eyes_.Find("CounterBody")) {
    const std::string path = Value(o, "path", "");
    const glm::vec3 size =
        Vec(link_.Call({{"cmd", "get"}, {"component", "BoxCollider"}, {"object", path}, {"field", "size"}}));
    const float yaw = glm::radians(Element(o, "euler", 1));
    const float c = std::abs(std::cos(yaw)), n = std::abs(std::sin(yaw));
    const glm::vec2 half(c * size.x / 2 + n * size.z / 2, n * size.x / 2 + c * size.z / 2);
    const glm::vec3 at = Eyes::Where(o);
    out.push_back({glm::vec2(at.x, at.z) - half, glm::vec2(at.x, at.z) + half});
  }
  return out;
}

bool Furnisher::Reachable(const glm::vec3& point) {
  const Json reply = link_.Call({{"cmd", "path"}, {"to", {point.x, 0.f, point.z}}});
  const Json corners = Value(reply, "corners", Json());
  if (!corners.is_array() || corners.size() < 2) return false;
  const Json& end = corners[corners.size() - 2];  // the last is the goal itself
  if (!end.is_array() || end.size() < 3 || !end[0].is_number() || !end[2].is_number()) return false;
  return std::hypot(end[0].get<float>() - point.x, end[2].get<float>() - point.z) < kOnMesh;
}

// ---- choosing a spot ------------------------------------------------------------------------------

std::vector<Furnisher::Spot> Furnisher::Spots(const std::string& name) {
  const Floor floor = ReadFloor();
  std::vector<Spot> out;
  if (!floor.known) return out;
  std::vector<Piece> standing;
  for (const Piece& p : Pieces())
    if (!Behind(floor, p.position)) standing.push_back(p);
  const glm::vec2 s = Size(name);
  // Beside each unit, back to back with it, and facing it across an aisle: the shop grows in
  // rows from what stands already.
  // Rows are made long before new rows are begun, each nearest the middle of the floor first.
  struct Tried {
    Spot spot;
    int order;  // 0 beside, 1 back to back, 2 across an aisle
  };
  std::vector<Tried> tried;
  for (const Piece& u : standing) {
    const glm::vec2 su = Size(u.name);
    const glm::vec3 f = Facing(u.yaw), r = RightOf(u.yaw);
    const float side = su.x / 2 + kSideGap + s.x / 2;
    tried.push_back({{u.position + side * r, u.yaw}, 0});
    tried.push_back({{u.position - side * r, u.yaw}, 0});
    tried.push_back({{u.position - (su.y / 2 + kBackGap + s.y / 2) * f, Wrap(u.yaw + 180.f)}, 1});
    tried.push_back({{u.position + (su.y / 2 + kAisle + s.y / 2) * f, Wrap(u.yaw + 180.f)}, 2});
  }
  const glm::vec3 middle =
      floor.entrance + 0.5f * glm::dot(floor.storage - floor.entrance, floor.inward) * floor.inward;
  std::sort(tried.begin(), tried.end(), [&](const Tried& a, const Tried& b) {
    if (a.order != b.order) return a.order < b.order;
    const float da = glm::length(Flat(a.spot.position - middle)), db = glm::length(Flat(b.spot.position - middle));
    if (std::abs(da - db) > 1e-3f) return da < db;
    return a.spot.position.x != b.spot.position.x ? a.spot.position.x < b.spot.position.x
                                                  : a.spot.position.z < b.spot.position.z;
  });
  const std::vector<Box> counters = Counters();
  const float standOff = StandOff(name);
  for (const Tried& t : tried) {
    const Spot& spot = t.spot;
    bool duplicate = false;
    for (const Spot& o : out) duplicate = duplicate || glm::length(Flat(o.position - spot.position)) < 0.3f;
    if (duplicate) continue;
    const Box box = Footprint(name, spot.position, spot.yaw);
    bool clear = true;
    for (const Piece& u : standing) {
      const Box other = Footprint(u.name, u.position, u.yaw);
      clear = clear && !Overlap(box.min, box.max, other.min, other.max, 0.05f);
    }
    for (const Box& c : counters) clear = clear && !Overlap(box.min, box.max, c.min, c.max, kCounterClear);
    for (const glm::vec2 corner :
         {box.min, box.max, glm::vec2(box.min.x, box.max.y), glm::vec2(box.max.x, box.min.y)}) {
      const glm::vec3 c(corner.x, 0.f, corner.y);
      clear = clear && glm::dot(c - floor.entrance, floor.inward) >= kFrontClear &&
              glm::dot(c - floor.storage, floor.inward) <= -kBackClear;
    }
    if (!clear) continue;
    // On the floor: its middle and both ends (as far in as the walkable floor keeps from anything
    // standing), and where its customers will stand.
    const glm::vec3 along = RightOf(spot.yaw) * std::max(0.f, s.x / 2 - 0.55f);
    if (!Reachable(spot.position) || !Reachable(spot.position + along) || !Reachable(spot.position - along) ||
        !Reachable(spot.position + standOff * Facing(spot.yaw)))
      continue;
    out.push_back(spot);
  }
  return out;
}

// ---- moving the piece -----------------------------------------------------------------------------

bool Furnisher::Lift(const Piece& piece) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    for (int i = 0; i < 10 && eyes_.DismissInterruptions(hands_); ++i) {
    }
    // From in front of it (or, held up there, from wherever the walk ended), at its middle.
    hands_.WalkTo(Flat(piece.position) + (1.8f + 0.3f * attempt) * Facing(piece.yaw), 0.4f);
    hands_.LookAt(piece.position + glm::vec3(0.f, 0.5f + 0.15f * attempt, 0.f));
    hands_.Wait(2);
    const Json game = eyes_.Game();
    const Json target = Value(game, "target", Json());
    if (Value(target, "layer", -1) != 11 || !Eyes::Offered(game, "MoveBtn")) continue;
    hands_.Press(kButtons + "MoveBtn");
    hands_.Wait(3);
    if (Value(eyes_.Game(), "moving", Json()).is_object()) return true;
  }
  return false;
}

bool Furnisher::Lower(const std::string& name, const Spot& spot) {
  const glm::vec3 f = Facing(spot.yaw);
  const glm::vec3 stand = spot.position + (StandOff(name) + 0.3f) * f;
  if (!hands_.WalkTo(Flat(stand), 0.3f) && !hands_.WalkTo(Flat(stand), 0.6f)) return false;
  glm::vec3 aim = Flat(spot.position);
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 10 && eyes_.DismissInterruptions(hands_); ++i) {
    }
    hands_.LookAt(aim);
    hands_.Wait(2);
    const Json ghost = eyes_.FindPath("Ghost");
    if (ghost.is_null()) return false;
    const int turns = QuarterTurns(Element(ghost, "euler", 1), spot.yaw);
    for (int t = 0; t < (turns == 3 ? 1 : turns); ++t) {
      hands_.Press(kButtons + (turns == 3 ? "RotateRight" : "RotateLeft"));
      hands_.Wait(2);
    }
    const Json now = eyes_.FindPath("Ghost");
    if (now.is_null()) return false;
    // Where the gaze meets the floor is where the ghost stands: a look a little off is made good.
    const glm::vec3 miss = Flat(spot.position - Eyes::Where(now));
    if (glm::length(miss) > 0.1f || QuarterTurns(Element(now, "euler", 1), spot.yaw) != 0) {
      aim += miss;
      continue;
    }
    const Json game = eyes_.Game();
    if (!Value(Value(game, "moving", Json::object()), "free", false) || !Eyes::Offered(game, "PlaceBtn")) return false;
    hands_.Press(kButtons + "PlaceBtn");
    hands_.Wait(3);
    if (!Value(eyes_.Game(), "moving", Json()).is_null()) return false;
    return true;
  }
  return false;
}

std::vector<glm::vec3> Furnisher::Passages(const Floor& floor) {
  std::vector<glm::vec3> points;
  for (const Piece& p : Pieces())
    if (!Behind(floor, p.position)) points.push_back(p.position + StandOff(p.name) * Facing(p.yaw));
  points.push_back(floor.entrance - 1.5f * floor.inward);
  points.push_back(floor.storage + 1.5f * floor.inward);
  for (const Box& c : Counters()) {
    const glm::vec2 mid = (c.min + c.max) / 2.f;
    for (const glm::vec2 side : {glm::vec2(c.min.x - 0.6f, mid.y), glm::vec2(c.max.x + 0.6f, mid.y)})
      points.push_back({side.x, 0.f, side.y});
  }
  std::vector<glm::vec3> reached;
  for (const glm::vec3& p : points)
    if (Reachable(p)) reached.push_back(p);
  return reached;
}

bool Furnisher::PutOut(const Piece& piece, std::string* error) {
  error->clear();
  const Floor floor = ReadFloor();
  if (!floor.known) {
    *error = "the shop's doors are not where the bot looks for them";
    return false;
  }
  const std::vector<Spot> spots = Spots(piece.name);
  if (spots.empty()) return false;
  auto lift = [&](const Piece& p) {
    if (Lift(p)) return true;
    *error = "the " + p.name + " does not come up: " + Eyes::Describe(eyes_.Game());
    return false;
  };
  if (!lift(piece)) return false;
  // What can be walked to now, with the piece in hand, must stay so once it is down.
  const std::vector<glm::vec3> passages = Passages(floor);
  for (std::size_t i = 0; i < spots.size() && i < 6; ++i) {
    if (!Lower(piece.name, spots[i])) continue;  // still in hand: the next spot
    hands_.Wait(60);                             // the walkable floor follows a piece put down within a second
    bool passable = Reachable(spots[i].position + StandOff(piece.name) * Facing(spots[i].yaw));
    for (const glm::vec3& p : passages) passable = passable && Reachable(p);
    if (passable) return true;
    if (!lift({piece.name, spots[i].position, spots[i].yaw})) return false;
  }
  // Nowhere: back where it stood.
  if (!Lower(piece.name, {piece.position, piece.yaw})) {
    *error = "the " + piece.name + " cannot be put down again: " + Eyes::Describe(eyes_.Game());
    return false;
  }
  return false;
}

}  // namespace bot
