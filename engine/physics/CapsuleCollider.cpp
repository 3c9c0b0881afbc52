/*
 * Passes the capsule's fields to the visitor and leaves scaling and clamping to the shared
 * CapsuleShape.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("radius", radius);
  v("height", height);
  v("direction", direction);
}

ColliderShape CapsuleCollider::WorldShape(const glm::vec3& s) const { return CapsuleShape(radius, height, direction, s); }

}  // namespace engine
