/*
 * Containment and overlap compare centre distances with half-sizes on each axis, so boxes that
 * merely touch count as overlapping.
 */
#pragma once
// Axis-aligned box in world space, as a centre and half-size.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0.f};
  glm::vec3 extents{0.f};

  glm::vec3 size() const { return extents * 2.f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  bool Contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& o) const {
    const glm::vec3 d = glm::abs(o.center - center);
    const glm::vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  // Both corners are computed before center changes, because min() and max() read it. On one axis,
  // -1..1 joined with 3..5 gives centre 2, extent 3.
  void Encapsulate(const Bounds& o) {
    const glm::vec3 lo = glm::min(min(), o.min());
    const glm::vec3 hi = glm::max(max(), o.max());
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
};

}  // namespace engine
