#pragma once
// The Bullet world of one scene, created on first use (scene.GetSystem<PhysicsWorld>()).
//
// Every physics step (FixedStep): pending colliders and bodies are created, volumes whose
// transform moved or whose fields changed are updated, Bullet steps once by the fixed delta time,
// dynamic bodies write their poses back, then trigger enter/exit calls go out to the behaviours of
// both objects (and of the body a collider belongs to). A pair also ends, with an exit call, when
// either collider is disabled, deactivated or destroyed.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;

class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  int Order() const override { return -100; }
  void FixedStep(float dt) override;

  // Creates pending Bullet objects and pushes moved transforms and edited fields into the world.
  void SyncTransforms();

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
               RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     int layerMask);
  std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                    const glm::quat& orientation, int layerMask);

  btDiscreteDynamicsWorld* bullet() const;
  long long stepCount() const { return steps_; }
  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t triggerPairCount() const { return pairs_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  struct Bullet;
  struct Pair {
    uint64_t a, b;  // instance ids, a < b
    Collider* ca;
    Collider* cb;
    bool entered;
  };

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c, bool notify = true);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  // Structural work (new volumes, bodies, attachments) that queries need before they run.
  void EnsureStructure();
  // SyncTransforms at most once per frame and physics step.
  void SyncIfStale();

  void Resolve(Collider* c);
  void MakeStandalone(Collider* c);
  void DropStandalone(Collider* c, bool wakeNeighbours);
  void Detach(Collider* c);
  void BuildBody(Rigidbody* rb);
  void DropBody(Rigidbody* rb);
  void SyncCollider(Collider* c);
  void SyncBody(Rigidbody* rb);
  void WriteBack();
  void UpdateTriggers();
  void EndPairsOf(Collider* c, bool notify);
  void Deliver(Collider* self, Collider* other, bool enter);
  // Dynamic bodies and triggers in the box wake (triggers for two steps).
  void WakeAround(const glm::vec3& lo, const glm::vec3& hi);
  // A volume moved, made or edited is awake for two steps, so its pairs are looked at.
  void KeepAwake(Collider* c);
  float ReachFrom(const glm::vec3& origin) const;

  Scene& scene_;
  std::unique_ptr<Bullet> bt_;
  std::vector<Collider*> colliders_;  // live colliders, registration order
  std::vector<Rigidbody*> bodies_;    // live bodies, registration order
  std::vector<Collider*> toResolve_;
  std::vector<Rigidbody*> toRebuild_;
  std::vector<Collider*> awakeStatics_;
  std::vector<Pair> pairs_;  // current trigger overlaps, sorted by (a, b)
  std::vector<Pair> scratchPairs_;
  glm::vec3 appliedGravity_{0.f};
  long long steps_ = 0;
  long long syncedFrame_ = -1;
  long long syncedStep_ = -1;
  bool structureDirty_ = false;
};

}  // namespace engine
