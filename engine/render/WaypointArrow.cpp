#include "engine/render/WaypointArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace engine {

void WaypointArrow::OnEnable() {
  if (RenderWorld* w = RenderWorld::Of(this, true)) w->waypoints.Add(this, slot_);
}
void WaypointArrow::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(this, false)) w->waypoints.Remove(slot_);
}

WaypointPlacement PlaceWaypoint(const Camera& cam, const glm::vec3& world, glm::vec2 size, float margin) {
  return PlaceWaypoint(cam, world, size, margin, glm::vec4(0.f));
}

glm::vec4 ScreenSafeInsets() { return {Screen::safeLeft, Screen::safeTop, Screen::safeRight, Screen::safeBottom}; }

WaypointPlacement PlaceWaypoint(const Camera& cam, const glm::vec3& world, glm::vec2 size, float margin,
                                const glm::vec4& insets) {
  WaypointPlacement out;
  const glm::vec4 in = glm::max(insets, glm::vec4(0.f));
  const glm::vec3 s = cam.WorldToScreenPoint(world, size);
  // A point under a covered edge is not seen: the arrow at the edge of what is seen points to it.
  if (s.z > 0.f && s.x >= in.x && s.x <= size.x - in.z && s.y >= in.y && s.y <= size.y - in.w) {
    out.onScreen = true;
    out.position = {s.x, s.y};
    return out;
  }
  // Direction on screen from the centre, taken before the perspective divide so that a point
  // behind the camera is not mirrored.
  const Transform* t = cam.transform();
  const glm::vec3 local = glm::inverse(t->rotation()) * (world - t->position());
  const float tanHalf = std::tan(glm::radians(std::clamp(cam.fieldOfView, 0.1f, 179.f)) * 0.5f);
  const float aspect = Camera::ScreenAspect(size);
  const glm::vec2 c = size * 0.5f;
  glm::vec2 d(local.x * c.x / (tanHalf * aspect), -local.y * c.y / tanHalf);
  if (glm::dot(d, d) < 1e-12f) d = {0.f, 1.f};  // straight behind: point down
  // The arrow's box: the screen less the margin and the covered edges, never turned over. The
  // arrow leaves the centre along d and stops at the box's edge.
  glm::vec2 lo = glm::min(glm::vec2(in.x, in.y) + margin, c);
  glm::vec2 hi = glm::max(size - glm::vec2(in.z, in.w) - margin, c);
  const float tx = d.x > 1e-9f ? (hi.x - c.x) / d.x : d.x < -1e-9f ? (lo.x - c.x) / d.x : 1e30f;
  const float ty = d.y > 1e-9f ? (hi.y - c.y) / d.y : d.y < -1e-9f ? (lo.y - c.y) / d.y : 1e30f;
  out.position = c + d * std::min(tx, ty);
  out.angle = std::atan2(d.x, -d.y);
  return out;
}

WaypointPlacement PlaceWaypoint(const Camera& camera, const WaypointArrow& arrow, glm::vec2 screenSize) {
  const float px = screenSize.y / 1080.f;
  return PlaceWaypoint(camera, arrow.target->transform()->position() + arrow.offset, screenSize,
                       arrow.edgeMargin * px + arrow.size * px * 0.5f, ScreenSafeInsets());
}

}  // namespace engine
