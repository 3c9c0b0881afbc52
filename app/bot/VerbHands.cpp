// Hands that use the protocol's own walking and looking verbs: the quickest way about the shop.
#include <cmath>

#include "app/bot/Hands.h"

namespace bot {
namespace {

// A few frames after turning, so the aiming ray (and with it the buttons on offer) has caught up.
constexpr int kSettleFrames = 3;
constexpr int kWalkFrameLimit = 1800;

class VerbHands final : public Hands {
 public:
  explicit VerbHands(Link& link) : link_(link) {}

  bool WalkTo(const glm::vec3& point, float within) override {
    return Arrived(link_.Call(
        {{"cmd", "walk_to"}, {"point", {point.x, point.y, point.z}}, {"within", within}, {"frames", kWalkFrameLimit}}));
  }
  bool WalkToObject(const std::string& object, float within) override {
    return Arrived(
        link_.Call({{"cmd", "walk_to"}, {"object", object}, {"within", within}, {"frames", kWalkFrameLimit}}));
  }
  bool LookAt(const glm::vec3& point) override {
    return Settled(link_.Call({{"cmd", "look_at"}, {"point", {point.x, point.y, point.z}}}));
  }
  bool LookAtObject(const std::string& object) override {
    return Settled(link_.Call({{"cmd", "look_at"}, {"object", object}}));
  }
  // Turns by looking at a point that far round from where the camera faces, level with the eye.
  bool Turn(float degrees) override {
    const Json cams = link_.Call({{"cmd", "find"}, {"component", "Camera"}});
    if (!cams.contains("objects")) return false;
    for (const Json& c : cams["objects"]) {
      if (!Value(c, "activeInHierarchy", false)) continue;
      const float yaw = glm::radians(Element(c, "euler", 1) + degrees);
      const glm::vec3 eye(Element(c, "position", 0), Element(c, "position", 1), Element(c, "position", 2));
      return LookAt(eye + 5.f * glm::vec3(std::sin(yaw), 0.f, std::cos(yaw)));
    }
    return false;
  }
  bool Press(const std::string& target) override {
    const Json reply = link_.Call({{"cmd", "press"}, {"target", target}});
    if (Ok(reply)) return true;
    // Partly under something (a banner along the bottom edge): a finger finds the part that shows.
    const std::string cover = CoverPath(reply);
    return !cover.empty() && PressVisiblePart(target, cover);
  }
  bool TapWorld(const std::string& object) override {
    return Ok(link_.Call({{"cmd", "tap_world"}, {"target", object}}));
  }
  bool Drag(const glm::vec2& from, const glm::vec2& by) override { return Ok(link_.Call(ScrollDragRequest(from, by))); }
  bool Type(const std::string& field, const std::string& text) override {
    return Ok(link_.Call(TypeRequest(field, text)));
  }
  // In game time: a window may draw three times as many frames as a phone's 60 a second.
  void Wait(int frames) override {
    if (frames > 0) link_.Call({{"cmd", "step"}, {"gameSeconds", frames / 60.0}});
  }

 private:
  struct Rect {
    float x0, y0, x1, y1;
    bool Holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  };
  bool ScreenRect(const std::string& path, Rect* r) {
    const Json found = link_.Call({{"cmd", "find"}, {"path", path}});
    const Json objects = Value(found, "objects", Json());
    if (!objects.is_array() || objects.empty()) return false;
    const Json& o = objects[0];
    if (!o.contains("screen") || !o.contains("size")) return false;
    const float x = Element(o, "screen", 0), y = Element(o, "screen", 1);
    const float w = Element(o, "size", 0), h = Element(o, "size", 1);
    *r = {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
    return true;
  }
  bool PressVisiblePart(const std::string& target, const std::string& cover) {
    Rect t{}, c{};
    if (!ScreenRect(target, &t)) return false;
    const bool coverKnown = ScreenRect(cover, &c);
    const float w = t.x1 - t.x0, h = t.y1 - t.y0, cx = (t.x0 + t.x1) / 2, cy = (t.y0 + t.y1) / 2;
    // Top, then sides, then bottom, a little inside the edge; never on the cover itself.
    const float spots[][2] = {{0.f, -0.35f}, {-0.35f, 0.f}, {0.35f, 0.f}, {0.f, 0.35f}};
    for (const auto& s : spots) {
      const float px = cx + s[0] * w, py = cy + s[1] * h;
      if (!coverKnown || c.Holds(px, py)) continue;
      // A finger down and up again on the spot: a drag that goes nowhere.
      return Ok(link_.Call({{"cmd", "drag"}, {"from", {px, py}}, {"to", {px, py}}, {"frames", 1}}));
    }
    return false;
  }
  static bool Ok(const Json& reply) { return Value(reply, "ok", false); }
  static bool Arrived(const Json& reply) { return Value(reply, "arrived", false); }
  bool Settled(const Json& reply) {
    if (!Ok(reply)) return false;
    Wait(kSettleFrames);
    return true;
  }

  Link& link_;
};

}  // namespace

std::unique_ptr<Hands> MakeVerbHands(Link& link) { return std::make_unique<VerbHands>(link); }

}  // namespace bot
