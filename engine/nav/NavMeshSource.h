#pragma once
// Marks the colliders of an object and of its children as input of the navigation mesh, baked
// when the scene starts (NavMeshWorld::Bake). With `walkable` set, the upward faces of its volumes
// are ground to walk on (a floor); otherwise its volumes only block (walls and other fixed solids),
// so their tops never become islands that a far-off destination could snap to.
// Triggers and character controllers are never baked. Things that move at run time carve the mesh
// with a NavMeshObstacle instead.
#include "engine/core/Component.h"

namespace engine {

class NavMeshSource : public Component {
  TOVI_COMPONENT(NavMeshSource)
 public:
  bool walkable = false;

  void Fields(FieldVisitor& v) override {
    Component::Fields(v);
    v("walkable", walkable);
  }
};

}  // namespace engine
