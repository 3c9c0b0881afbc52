#pragma once
// Scene queries and settings of the current scene's physics world (Scene::Current()).
//
// Queries see the world as of the last physics step, brought up to date with transforms moved
// since then once per frame; call SyncTransforms() to see a move made earlier in the same frame.
// Ray casts and overlaps hit triggers too; colliders of objects being destroyed are skipped.
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};
  float distance = 0.f;

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

struct Physics {
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr int AllLayers = ~0;
  // Game layers 0..31; a mask has bit (1 << layer) set for every layer it includes.
  static constexpr int LayerBit(int layer) { return layer >= 0 && layer < 32 ? int(1u << layer) : 0; }

  static inline glm::vec3 gravity{0.f, -9.81f, 0.f};

  // Closest hit along the ray. A ray that starts inside a volume does not hit that volume.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo,
                      float maxDistance = Infinity, int layerMask = AllLayers);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, RaycastHit& hitInfo);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                      int layerMask = AllLayers);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = Infinity, int layerMask = AllLayers);
  // Every collider overlapping the box (touching counts), in creation order.
  static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation = glm::quat(1.f, 0.f, 0.f, 0.f),
                                           int layerMask = AllLayers);
  // Pushes transforms moved since the last step into the world.
  static void SyncTransforms();
};

}  // namespace engine
