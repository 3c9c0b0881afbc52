/*
 * Turns local size and object scale into world half extents, with abs keeping mirrored scales
 * positive.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("size", size);
}

ColliderShape BoxCollider::WorldShape(const glm::vec3& s) const {
  ColliderShape shape;
  shape.kind = ColliderShape::Box;
  shape.dims = glm::abs(size * s) * 0.5f;
  return shape;
}

}  // namespace engine
