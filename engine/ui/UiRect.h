#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle given by its two corners.
struct UiRect {
  glm::vec2 min{0.f}, max{0.f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
  // Half-open, so two touching rectangles never both contain a point on their shared edge.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  bool Overlaps(const UiRect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
  UiRect Intersect(const UiRect& o) const {
    UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
    r.max = glm::max(r.max, r.min);
    return r;
  }
};

}  // namespace engine
