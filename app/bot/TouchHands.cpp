// Hands that play as a thumb on a phone does: presses, drags across the look pad on the right
// half of the screen, and the stick bottom left held pushed. Every move is closed-loop: the view
// and the player's place are read back after each drag, so varying frame times (a window runs in
// real time) only cost another correction, never a wrong turn or a missed goal.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/Hands.h"

namespace bot {
namespace {

constexpr const char* kCamera = "PlayerRoot/Player/Main Camera";
constexpr const char* kBody = "PlayerRoot/Player";

constexpr float kAimTolerance = 0.3f;  // degrees, sideways and up: a price tag is a few centimetres
constexpr int kMaxAimDrags = 14;       // corrections before a turn gives up
constexpr float kMaxPadDragX = 520.f;  // canvas pixels a drag may sweep across the pad
constexpr float kMaxPadDragY = 380.f;
// Where a drag across the pad may go down, as shares of its width: near the side it leaves from.
constexpr std::array<float, 3> kRightwardStarts = {0.08f, 0.2f, 0.32f};
constexpr std::array<float, 3> kLeftwardStarts = {0.67f, 0.8f, 0.55f};
constexpr float kMinPadDrag = 30.f;       // shorter would count as a tap on what lies under the finger
constexpr float kStartGain = 0.09f;       // degrees of turn per canvas pixel before any is measured
constexpr float kDamping = 0.85f;         // of the estimated drag: a view that turns faster never overshoots
constexpr double kPadDragSeconds = 0.2;   // the look is applied at physics steps: a drag spans several
constexpr double kFineDragSeconds = 0.5;  // and a fine correction more, for a smaller error
constexpr float kMaxPitch = 70.f;         // the look has no stop: never aim near straight up or down
constexpr float kTurnTolerance = 1.f;     // degrees: a turn sideways needs no finer
constexpr float kTapTolerance = 4.f;      // degrees: near enough to the middle for a finger's tap
constexpr int kSettleFrames = 3;          // after a turn, for the aiming ray (and the buttons offered)

constexpr float kStickPush = 140.f;      // canvas pixels off the stick's centre (its range is 150)
constexpr float kCornerReached = 0.3f;   // metres across the floor
constexpr float kTurnToWalk = 30.f;      // degrees off the way that make the player face it again
constexpr double kMaxHold = 0.6;         // seconds the stick stays pushed before the way is checked
constexpr double kSidestep = 0.2;        // seconds of a step aside
constexpr int kMaxStalls = 8;            // held up this often in a row: the way is blocked
constexpr double kWalkTimeLimit = 60.0;  // seconds of game time

float Wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.f, 360.f);
  if (degrees < 0.f) degrees += 360.f;
  return degrees - 180.f;
}
float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
// Heading of a direction across the floor, degrees clockwise from +z (the view's yaw).
float Heading(const glm::vec3& from, const glm::vec3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

std::optional<glm::vec3> ReadVec3(const Json& v) {
  if (!v.is_array() || v.size() != 3) return std::nullopt;
  for (const Json& e : v)
    if (!e.is_number()) return std::nullopt;
  return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}
std::optional<glm::vec2> ReadVec2(const Json& v) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
  return glm::vec2(v[0].get<float>(), v[1].get<float>());
}
bool Ok(const Json& reply) { return reply.is_object() && Value(reply, "ok", false); }

// Where the view points: yaw (degrees clockwise from +z) and up (degrees above level).
struct View {
  glm::vec3 eye{0.f};
  float yaw = 0.f;
  float up = 0.f;
};

class TouchHands final : public Hands {
 public:
  explicit TouchHands(Link& link) : link_(link) {}

  bool WalkTo(const glm::vec3& point, float within) override { return Walk(point, within); }

  bool WalkToObject(const std::string& object, float within) override {
    const auto at = ObjectPosition(object);
    return at && Walk(*at, within);
  }

  bool LookAt(const glm::vec3& point) override { return LookAt(point, kAimTolerance); }
  bool LookAt(const glm::vec3& point, float tolerance) {
    const auto view = ReadView();
    if (!view) return false;
    const glm::vec3 d = point - view->eye;
    const float across = std::hypot(d.x, d.z);
    if (across < 1e-3f && std::abs(d.y) < 1e-3f) return false;
    const float yaw = across < 1e-3f ? view->yaw : glm::degrees(std::atan2(d.x, d.z));
    return Aim(yaw, glm::degrees(std::atan2(d.y, across)), tolerance);
  }

  bool LookAtObject(const std::string& object) override {
    const auto at = ObjectPosition(object);
    return at && LookAt(*at);
  }

  bool Turn(float degrees) override {
    const auto view = ReadView();
    return view && Aim(view->yaw + degrees, view->up, kTurnTolerance);
  }

  bool Press(const std::string& target) override {
    const Json reply = Call({{"cmd", "press"}, {"target", target}});
    if (Ok(reply)) return true;
    // Partly under something (a banner along the bottom edge): the finger goes where it shows,
    // never onto the cover itself.
    const auto cover = CoverOf(reply);
    if (!cover) return false;
    const Json found = Call({{"cmd", "find"}, {"path", target}});
    const Json o = Value(found, "objects", Json::array()).empty() ? Json() : found["objects"][0];
    const auto centre = ReadVec2(Value(o, "screen", Json())), size = ReadVec2(Value(o, "size", Json()));
    if (!centre || !size) return false;
    for (const glm::vec2 spot :
         {glm::vec2(0.f, -0.35f), glm::vec2(-0.35f, 0.f), glm::vec2(0.35f, 0.f), glm::vec2(0.f, 0.35f)}) {
      const glm::vec2 p = *centre + spot * *size;
      if (Inside(*cover, p)) continue;
      // Down and up again on the spot.
      return Ok(Call({{"cmd", "drag"}, {"from", {p.x, p.y}}, {"to", {p.x, p.y}}, {"frames", 1}}));
    }
    return false;
  }

  // Turned roughly onto the object, a finger taps where it shows; when something is in the way
  // there, the view is turned right onto it for another tap.
  bool TapWorld(const std::string& object) override {
    const auto at = ObjectPosition(object);
    if (at) LookAt(*at, kTapTolerance);
    if (Ok(Call({{"cmd", "tap_world"}, {"target", object}}))) return true;
    return at && LookAt(*at) && Ok(Call({{"cmd", "tap_world"}, {"target", object}}));
  }

  bool Drag(const glm::vec2& from, const glm::vec2& by) override { return Ok(Call(ScrollDragRequest(from, by))); }
  bool Type(const std::string& field, const std::string& text) override { return Ok(Call(TypeRequest(field, text))); }

  // Frames of a phone's 60 a second, as game time: with a window the game may draw many more,
  // frames may be of any length, and what the wait is for (a box emptying, a customer walking
  // up) takes game time.
  void Wait(int frames) override {
    if (frames <= 0) return;
    const Clock before = Now();
    const Json r = Call({{"cmd", "step"}, {"gameSeconds", frames / 60.0}});
    Timed(before, {Value(r, "frame", 0LL), Value(r, "time", 0.0)});
  }

 private:
  Json Call(Json request) { return link_.Call(std::move(request)); }

  std::optional<glm::vec3> Get(const char* object, const char* field) {
    return ReadVec3(Call({{"cmd", "get"}, {"component", "Transform"}, {"object", object}, {"field", field}})["value"]);
  }

  std::optional<View> ReadView() {
    const auto eye = Get(kCamera, "position");
    const auto euler = Get(kCamera, "euler");
    if (!eye || !euler) return std::nullopt;
    // Forward of the yaw-then-pitch rotation; read back from it, whichever of the equal euler
    // triples the game reports.
    const float p = glm::radians(euler->x), y = glm::radians(euler->y);
    const glm::vec3 f(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
    return View{*eye, glm::degrees(std::atan2(f.x, f.z)), glm::degrees(std::asin(std::clamp(f.y, -1.f, 1.f)))};
  }

  // The frame counter and game time, read without letting a frame pass.
  struct Clock {
    long long frame = 0;
    double time = 0.0;
  };
  Clock Now() {
    const Json r = Call({{"cmd", "step"}, {"frames", 0}});
    return {Value(r, "frame", 0LL), Value(r, "time", 0.0)};
  }
  // Learns the length of a frame from the time a request took (with a window it varies).
  void Timed(const Clock& before, const Clock& after) {
    if (after.frame > before.frame && after.time > before.time)
      frameSeconds_ = std::clamp((after.time - before.time) / double(after.frame - before.frame), 1e-4, 0.1);
  }
  int FramesFor(double seconds) const { return std::max(1, static_cast<int>(std::lround(seconds / frameSeconds_))); }

  // An object's place: by its path, else the first active object of that name.
  std::optional<glm::vec3> ObjectPosition(const std::string& object) {
    for (const char* key : {"path", "name"})
      for (const Json& o : Value(Call({{"cmd", "find"}, {key, object}}), "objects", Json::array()))
        if (Value(o, "activeInHierarchy", false))
          if (auto at = ReadVec3(o["position"])) return at;
    return std::nullopt;
  }

  // The first active UI object of that name carrying the component: its path, screen centre and size.
  struct Element {
    std::string path;
    glm::vec2 centre{0.f}, size{0.f};
  };
  std::optional<Element> FindElement(const char* name, const char* component) {
    for (const Json& o : Value(Call({{"cmd", "find"}, {"name", name}}), "objects", Json::array())) {
      if (!Value(o, "activeInHierarchy", false)) continue;
      const Json comps = Value(o, "components", Json::array());
      if (std::find(comps.begin(), comps.end(), component) == comps.end()) continue;
      const auto centre = ReadVec2(Value(o, "screen", Json())), size = ReadVec2(Value(o, "size", Json()));
      if (centre && size) return Element{Value(o, "path", ""), *centre, *size};
    }
    return std::nullopt;
  }

  // ---- the look pad ----

  // One finger across the pad. It goes down on the pad's free part, clear of every button shown
  // over it (they move: the cashier's view has its own, and the screens lay out above a banner),
  // on the side the drag leaves from, so the sweep stays on screen.
  bool PadDrag(glm::vec2 by, double seconds) {
    pad_ = FindElement("TouchPad", "TouchPad");
    if (!pad_) return false;
    std::vector<Element> buttons;
    for (const Json& o : Call({{"cmd", "find"}, {"component", "Button"}}).value("objects", Json::array())) {
      if (!o.value("activeInHierarchy", false)) continue;
      const auto centre = ReadVec2(o.value("screen", Json())), size = ReadVec2(o.value("size", Json()));
      if (centre && size) buttons.push_back({o.value("path", ""), *centre, *size});
    }
    const glm::vec2 topLeft = pad_->centre - pad_->size * 0.5f;
    std::optional<glm::vec2> from;
    for (float y : {0.52f, 0.38f, 0.66f, 0.25f, 0.8f}) {
      for (float x : by.x >= 0.f ? kRightwardStarts : kLeftwardStarts) {
        const glm::vec2 p = topLeft + pad_->size * glm::vec2(x, y);
        if (std::none_of(buttons.begin(), buttons.end(), [&](const Element& b) { return Inside(b, p); })) {
          from = p;
          break;
        }
      }
      if (from) break;
    }
    if (!from) return false;
    const Clock before = Now();
    const bool ok =
        Ok(Call({{"cmd", "drag"}, {"from", {from->x, from->y}}, {"by", {by.x, by.y}}, {"frames", FramesFor(seconds)}}));
    Timed(before, Now());
    return ok;
  }

  // Drags until the view points within `tolerance` degrees of the heading and height, learning
  // how far a pixel turns from each long drag. Gives up when the view will not turn (a panel
  // holds it, or the camera flies on its own).
  bool Aim(float yaw, float up, float tolerance = kAimTolerance) {
    up = std::clamp(up, -kMaxPitch, kMaxPitch);
    bool dragged = false;
    int still = 0;
    for (int i = 0;; ++i) {
      const auto view = ReadView();
      if (!view) return false;
      const float errYaw = Wrap180(yaw - view->yaw), errUp = up - view->up;
      if (std::abs(errYaw) <= tolerance && std::abs(errUp) <= tolerance) {
        if (dragged) Wait(kSettleFrames);
        return true;
      }
      if (i == kMaxAimDrags) return false;
      dragged = true;
      // Screen y grows downwards; the view tilts up as the finger goes up.
      glm::vec2 by(std::abs(errYaw) > tolerance * 0.5f ? kDamping * errYaw / gain_.x : 0.f,
                   std::abs(errUp) > tolerance * 0.5f ? -kDamping * errUp / gain_.y : 0.f);
      by *= std::min(
          {1.f, kMaxPadDragX / std::max(std::abs(by.x), 1e-3f), kMaxPadDragY / std::max(std::abs(by.y), 1e-3f)});
      const float length = glm::length(by);
      if (length < kMinPadDrag) {
        // A short correction as two long drags, out past it and back.
        const glm::vec2 detour = (length > 1e-3f ? by / length : glm::vec2(1.f, 0.f)) * (kMinPadDrag * 1.5f);
        if (!PadDrag(by + detour, kFineDragSeconds) || !PadDrag(-detour, kFineDragSeconds)) return false;
        continue;
      }
      if (!PadDrag(by, std::max(std::abs(errYaw), std::abs(errUp)) < 3.f ? kFineDragSeconds : kPadDragSeconds))
        return false;
      const auto after = ReadView();
      if (!after) return false;
      const float turnedYaw = Wrap180(after->yaw - view->yaw), turnedUp = view->up - after->up;
      if (std::abs(turnedYaw) < 0.05f && std::abs(turnedUp) < 0.05f) {
        if (++still >= 2) return false;
        continue;
      }
      still = 0;
      Learn(&gain_.x, turnedYaw, by.x);
      Learn(&gain_.y, turnedUp, by.y);
    }
  }

  static void Learn(float* gain, float turned, float pixels) {
    if (std::abs(pixels) < 2.f * kMinPadDrag) return;
    const float g = turned / pixels;
    if (g > 0.005f && g < 2.f) *gain = g;
  }

  // ---- the stick ----

  // Pushes the stick toward `heading` (degrees off the view's own) and keeps it there `frames`.
  bool Push(float heading, int frames) {
    frames = std::max(1, frames);
    if (!stick_) stick_ = FindElement("Joystick", "Joystick");
    if (!stick_) return false;
    const float r = glm::radians(heading);
    const glm::vec2 by(std::sin(r) * kStickPush, -std::cos(r) * kStickPush);
    const Json reply = Call(
        {{"cmd", "drag"}, {"target", stick_->path}, {"by", {by.x, by.y}}, {"frames", 1}, {"holdFrames", frames - 1}});
    if (Ok(reply)) return true;
    // Its middle under something (a banner): the thumb goes down on a part that shows and slides
    // to the same offset, which is all the stick reads.
    const auto cover = CoverOf(reply);
    if (!cover) return false;
    const glm::vec2 to = stick_->centre + by;
    for (const glm::vec2 spot : {glm::vec2(0.f, -0.38f), glm::vec2(0.38f, 0.f), glm::vec2(-0.38f, 0.f)}) {
      const glm::vec2 from = stick_->centre + spot * stick_->size;
      if (Inside(*cover, from)) continue;
      return Ok(Call({{"cmd", "drag"},
                      {"from", {from.x, from.y}},
                      {"to", {to.x, to.y}},
                      {"frames", 1},
                      {"holdFrames", frames - 1}}));
    }
    return false;
  }

  // Whether a point lies on the element or within a finger's width of it.
  static bool Inside(const Element& e, glm::vec2 p) {
    return glm::all(glm::lessThan(glm::abs(p - e.centre), e.size * 0.5f + 12.f));
  }

  // What an element refused as covered lies under, from the refusal.
  std::optional<Element> CoverOf(const Json& reply) {
    const std::string path = CoverPath(reply);
    if (path.empty()) return std::nullopt;
    const Json found = Call({{"cmd", "find"}, {"path", path}});
    const Json o = Value(found, "objects", Json::array()).empty() ? Json() : found["objects"][0];
    const auto centre = ReadVec2(Value(o, "screen", Json())), size = ReadVec2(Value(o, "size", Json()));
    if (!centre || !size) return std::nullopt;
    return Element{path, *centre, *size};
  }

  std::vector<glm::vec3> Route(const glm::vec3& goal) {
    std::vector<glm::vec3> corners;
    for (const Json& c : Value(Call({{"cmd", "path"}, {"to", {goal.x, goal.y, goal.z}}}), "corners", Json::array()))
      if (auto p = ReadVec3(c)) corners.push_back(*p);
    if (corners.empty()) corners.push_back(goal);
    return corners;
  }

  // Corner to corner along the route the map shows: face the way, push the stick, look again.
  bool Walk(const glm::vec3& goal, float within) {
    std::vector<glm::vec3> corners = Route(goal);
    const double start = Now().time;
    int stalls = 0;
    float side = 1.f;
    for (;;) {
      const auto at = Get(kBody, "position");
      if (!at) return false;
      const float left = Flat(*at, goal);
      if (left <= within) return true;
      const Clock before = Now();
      if (before.time - start > kWalkTimeLimit) return false;
      while (corners.size() > 1 && Flat(*at, corners.front()) < kCornerReached) corners.erase(corners.begin());
      const bool last = corners.size() <= 1;
      const glm::vec3 aim = last ? goal : corners.front();
      // How far this push should carry: to the corner, and never further than just inside reach
      // of the goal (a way can pass close by it).
      const float inside = std::max(left - within * 0.8f, 0.05f);
      const float leg = last ? inside : std::min(Flat(*at, aim), inside);
      auto view = ReadView();
      if (!view) return false;
      float off = Wrap180(Heading(*at, aim) - view->yaw);
      if (std::abs(off) > kTurnToWalk && leg > 1.f) {
        Aim(Heading(*at, aim), std::clamp(view->up, -20.f, 20.f));
        if (!(view = ReadView())) return false;
        off = Wrap180(Heading(*at, aim) - view->yaw);
      }
      const double seconds = std::min(double(leg) / speed_, kMaxHold);
      const Clock pushed = Now();
      if (!Push(off, FramesFor(seconds))) return false;
      const Clock after = Now();
      Timed(pushed, after);
      const auto moved = Get(kBody, "position");
      if (!moved) return false;
      const float gone = Flat(*at, *moved);
      const double took = after.time - pushed.time;
      if (gone < 0.3 * speed_ * took && gone < 0.1f) {
        // Held up: step aside, the other way each time, and look for the way again.
        if (++stalls >= kMaxStalls) return false;
        Push(off + 90.f * side, FramesFor(kSidestep));
        side = -side;
        corners = Route(goal);
      } else {
        stalls = 0;
        if (seconds >= 0.15 && took > 0.0) speed_ = std::clamp(double(gone) / took, 0.5, 20.0);
      }
    }
  }

  Link& link_;
  std::optional<Element> pad_, stick_;
  glm::vec2 gain_{kStartGain, kStartGain};
  double speed_ = 5.0;                // metres a second with the stick pushed, as last measured
  double frameSeconds_ = 1.0 / 60.0;  // game time a frame takes, as last measured
};

}  // namespace

std::unique_ptr<Hands> MakeTouchHands(Link& link) { return std::make_unique<TouchHands>(link); }

}  // namespace bot
