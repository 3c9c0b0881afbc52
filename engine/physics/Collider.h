#pragma once
// Base of every collision volume. A collider follows its object's world pose, scale and layer.
//
// A non-trigger collider on an object with a Rigidbody, or on a child of one (without a body of its
// own in between), becomes part of that body. Every other collider (triggers, and volumes with no
// body above them) is a static volume that follows its transform when it moves.
//
// The Bullet objects exist only while the collider is live: they are made when it is enabled and
// freed when it is disabled, so a copy made by Instantiate never shares them with its original.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A collider's volume in world units (scale applied); a change rebuilds the Bullet shape.
struct ColliderShape {
  enum Kind : int { Box = 0, Sphere = 1, Capsule = 2 };
  int kind = Box;
  // Box: half extents. Sphere: x = radius. Capsule: x = radius, y = half length of the straight part.
  glm::vec3 dims{0.f};
  int axis = 1;  // capsule axis: 0 X, 1 Y, 2 Z
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Off: a trigger nobody listens to. Ray casts and overlaps still see it, but Bullet pairs it
  // with nothing, so no enter or exit calls go out and its contact tests cost nothing.
  bool triggerEvents = true;
  glm::vec3 center{0.f};  // local offset of the volume's centre

  Collider() = default;
  Collider(const Collider& o);  // fields only
  ~Collider() override;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // World-space axis-aligned bounds of the volume.
  Bounds bounds() const;
  // World position of the volume's centre.
  glm::vec3 worldCenter() const;
  // The body this collider is part of, or null (triggers and static volumes).
  Rigidbody* attachedRigidbody() const { return body_; }

  virtual ColliderShape WorldShape(const glm::vec3& lossyScale) const = 0;
  // Character controllers are kinematic volumes with their own movement.
  virtual bool IsController() const { return false; }

 protected:
  static ColliderShape CapsuleShape(float radius, float height, int axis, const glm::vec3& lossyScale);

 private:
  friend class PhysicsWorld;
  friend class CharacterController;
  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;
  btCollisionObject* object_ = nullptr;  // own Bullet object when not part of a body
  btCollisionShape* btShape_ = nullptr;
  ColliderShape shape_{};
  glm::vec3 scale_{1.f};
  glm::vec3 appliedCenter_{0.f};
  bool appliedTrigger_ = false;
  bool appliedEvents_ = true;
  uint32_t seenChange_ = 0;
  const void* parentSeen_ = nullptr;  // parent transform when last placed; a new parent may mean a body
  int slot_ = -1;
  int awakeSteps_ = 0;  // a moved or new volume stays awake for two steps: it wakes what it touches
};

}  // namespace engine
