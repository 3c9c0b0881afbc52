#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  TOVI_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;

  void Fields(FieldVisitor& v) override;
  // The radius scales with the largest axis of the object's scale.
  ColliderShape WorldShape(const glm::vec3& lossyScale) const override;
};

}  // namespace engine
