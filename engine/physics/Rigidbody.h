#pragma once
// A body simulated by the physics step. Dynamic bodies write their pose back to the transform
// after every step; kinematic ones follow their transform and push dynamic bodies out of the way.
// Its shape is made of the non-trigger colliders on its object and on children without a body of
// their own. A body at rest falls asleep and is left alone (no drift) until something touches it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

// Bits of Rigidbody::constraints.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = 14;
constexpr int FreezeRotation = 112;
constexpr int FreezeAll = 126;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
  TOVI_COMPONENT(Rigidbody)
 public:
  float mass = 1.f;
  float drag = 0.f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidbodyConstraints::None;

  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);  // fields only
  ~Rigidbody() override;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const glm::vec3& w);
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  const std::vector<Collider*>& colliders() const { return colliders_; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  btRigidBody* rb_ = nullptr;
  btCompoundShape* compound_ = nullptr;  // only when the body has more than one collider
  std::vector<Collider*> colliders_;
  // Pose of the Bullet body relative to the object's pose (a single collider's offset).
  glm::vec3 offsetPos_{0.f};
  glm::quat offsetRot_{1.f, 0.f, 0.f, 0.f};
  bool shapeDirty_ = true;
  bool appliedKinematic_ = false;
  bool appliedGravity_ = true;
  float appliedMass_ = 1.f;
  float appliedDrag_ = 0.f;
  float appliedAngularDrag_ = 0.05f;
  int appliedConstraints_ = 0;
  glm::vec3 pendingVelocity_{0.f};
  glm::vec3 pendingAngular_{0.f};
  uint32_t seenChange_ = 0;
  int slot_ = -1;
};

}  // namespace engine
