/*
 * Static front for scene queries: each call looks up the current scene's PhysicsWorld and forwards
 * to it. Without a current scene, ray casts report no hit, list queries return empty and
 * SyncTransforms does nothing. Nothing is cached here, so a scene change takes effect on the next
 * call.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Callers must handle null, which is returned when no scene is current.
PhysicsWorld* World() {
  Scene* s = Scene::Current();
  return s ? s->GetSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

// The accessors follow the raw collider pointer, so a stored hit must not be used after its
// collider is destroyed.
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
// Also null on a real hit when the collider belongs to no body.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask) {
  PhysicsWorld* w = World();
  return w && w->Raycast(origin, direction, maxDistance, layerMask, &hitInfo);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& hitInfo) {
  PhysicsWorld* w = World();
  // Same query as the overload above, with hitInfo last.
  return w && w->Raycast(origin, direction, maxDistance, layerMask, &hitInfo);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask) {
  PhysicsWorld* w = World();
  // Passes null for the hit because only the yes or no answer is wanted.
  return w && w->Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask) {
  PhysicsWorld* w = World();
  return w ? w->RaycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, int layerMask) {
  PhysicsWorld* w = World();
  return w ? w->OverlapBox(center, halfExtents, orientation, layerMask) : std::vector<Collider*>{};
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace engine
