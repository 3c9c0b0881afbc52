#pragma once
// Queries on the current scene's navigation mesh (Scene::Current()).
#include <glm/glm.hpp>

namespace engine {

struct NavMeshHit {
  glm::vec3 position{0.f};
  float distance = 0.f;
  bool hit = false;
};

struct NavMesh {
  // The nearest point of the mesh within maxDistance of sourcePosition.
  static bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance);
};

}  // namespace engine
