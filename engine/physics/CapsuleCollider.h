#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  TOVI_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.f;  // end to end, caps included
  int direction = 1;   // axis of the capsule: 0 X, 1 Y, 2 Z

  void Fields(FieldVisitor& v) override;
  ColliderShape WorldShape(const glm::vec3& lossyScale) const override;
};

}  // namespace engine
