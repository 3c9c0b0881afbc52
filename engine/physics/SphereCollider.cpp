/*
 * Turns a sphere's radius and its object's scale into a world-size collision shape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("radius", radius);
}

ColliderShape SphereCollider::WorldShape(const glm::vec3& s) const {
  const glm::vec3 a = glm::abs(s);
  ColliderShape shape;
  shape.kind = ColliderShape::Sphere;
  // Radius 0.5 under scale (1, -3, 2) gives 1.5.
  shape.dims = glm::vec3(std::abs(radius) * std::max({a.x, a.y, a.z}), 0.f, 0.f);
  return shape;
}

}  // namespace engine
