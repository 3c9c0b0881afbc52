/*
 * A box volume whose size holds full edge lengths before the object's scale applies.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  TOVI_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1.f};

  void Fields(FieldVisitor& v) override;
  ColliderShape WorldShape(const glm::vec3& lossyScale) const override;
};

}  // namespace engine
