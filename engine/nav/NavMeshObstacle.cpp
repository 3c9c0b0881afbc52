/*
 * Ties a box obstacle to the scene's NavMeshWorld: enabling adds it to the world's list, and
 * disabling or destroying it takes it and its hole out. The carving itself happens in
 * NavMeshWorld::UpdateObstacles.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

// The hole's reference and the list slot are left out, so that a copy cannot remove the original's
// hole.
NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& o)
    : Component(o),
      center(o.center),
      size(o.size),
      carving(o.carving),
      carveOnlyStationary(o.carveOnlyStationary),
      carvingMoveThreshold(o.carvingMoveThreshold),
      carvingTimeToStationary(o.carvingTimeToStationary) {}

NavMeshObstacle::~NavMeshObstacle() {
  if (world_) world_->RemoveObstacle(this);
}

void NavMeshObstacle::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("center", center);
  v("size", size);
  v("carving", carving);
  v("carveOnlyStationary", carveOnlyStationary);
  v("carvingMoveThreshold", carvingMoveThreshold);
  v("carvingTimeToStationary", carvingTimeToStationary);
}

void NavMeshObstacle::OnEnable() {
  if (GameObject* g = gameObject()) g->scene()->GetSystem<NavMeshWorld>()->AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
  if (world_) world_->RemoveObstacle(this);
}

}  // namespace engine
