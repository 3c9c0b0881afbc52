#pragma once
// An upright capsule moved by code: Move() sweeps it through the world and slides it along what it
// meets (walls, static volumes, bodies; triggers are passed through and still see it). Switched off
// (SetEnabled(false)) it is no volume at all and Move() carries it straight through everything.
#include "engine/physics/Collider.h"

namespace engine {

namespace CollisionFlags {
constexpr int None = 0;
constexpr int Sides = 1;
constexpr int Above = 2;
constexpr int Below = 4;
}  // namespace CollisionFlags

class CharacterController : public Collider {
  TOVI_COMPONENT(CharacterController)
 public:
  float radius = 0.5f;
  float height = 2.f;        // end to end, caps included
  float skinWidth = 0.02f;   // gap kept to surfaces, so the next sweep never starts inside them
  float slopeLimit = 45.f;   // degrees; steeper surfaces count as walls
  float minMoveDistance = 0.f;

  void Fields(FieldVisitor& v) override;
  ColliderShape WorldShape(const glm::vec3& lossyScale) const override;
  bool IsController() const override { return true; }

  // Moves by `motion` (world units) and returns the CollisionFlags of what was touched.
  int Move(const glm::vec3& motion);
  bool isGrounded() const { return grounded_; }
  int collisionFlags() const { return flags_; }
  // Displacement of the last Move divided by the frame's delta time.
  glm::vec3 velocity() const { return velocity_; }

 private:
  bool grounded_ = false;
  int flags_ = CollisionFlags::None;
  glm::vec3 velocity_{0.f};
};

}  // namespace engine
