/*
 * Ties waypoint components to the render world while they are enabled, and works out where a
 * waypoint's marker or edge arrow goes. PlaceWaypoint depends only on its arguments and keeps no
 * state.
 */
#include "engine/render/WaypointArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

void WaypointArrow::OnEnable() {
  if (RenderWorld* w = RenderWorld::Of(this, true)) w->waypoints.Add(this, slot_);
}
void WaypointArrow::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(this, false)) w->waypoints.Remove(slot_);
}

WaypointPlacement PlaceWaypoint(const Camera& cam, const glm::vec3& world, glm::vec2 size, float margin) {
  WaypointPlacement out;
  const glm::vec3 s = cam.WorldToScreenPoint(world, size);
  if (s.z > 0.f && s.x >= 0.f && s.x <= size.x && s.y >= 0.f && s.y <= size.y) {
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
  // The floor of zero puts the arrow at the centre when the margin exceeds half the screen.
  const glm::vec2 half = glm::max(c - glm::vec2(margin), glm::vec2(0.f));
  const float tx = std::abs(d.x) > 1e-9f ? half.x / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-9f ? half.y / std::abs(d.y) : 1e30f;
  // The smaller factor stops at whichever edge the ray meets first. On 1920x1080 with margin 40,
  // half is (920, 500); d = (1840, 0) gives tx = 0.5, so the arrow sits at (1880, 540) with angle
  // pi/2, pointing right.
  out.position = c + d * std::min(tx, ty);
  out.angle = std::atan2(d.x, -d.y);
  return out;
}

}  // namespace engine
