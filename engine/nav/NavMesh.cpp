/*
 * Answers a nearest-point query through the current scene's NavMeshWorld; the hit is reset first,
 * so a query that fails, or has no scene or mesh, leaves it blank.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

bool NavMesh::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance) {
  hit = NavMeshHit{};
  Scene* s = Scene::Current();
  NavMeshWorld* w = s ? s->FindSystem<NavMeshWorld>() : nullptr;
  glm::vec3 p;
  if (!w || !w->SamplePosition(sourcePosition, maxDistance, &p)) return false;
  hit.position = p;
  hit.distance = glm::distance(sourcePosition, p);
  hit.hit = true;
  return true;
}

}  // namespace engine
