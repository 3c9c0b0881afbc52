#pragma once
// A box that cuts a hole in the navigation mesh (with `carving` on), widened by the agents' radius.
// A new obstacle carves at once. When it moves further than carvingMoveThreshold it is re-carved:
// at the new spot right away, or, with carveOnlyStationary, once it has been still for
// carvingTimeToStationary seconds (its hole is lifted while it moves). A small drift is carved
// exactly when it comes to rest. Disabling or destroying it removes the hole. The mesh catches up
// within a few frames. Obstacles that do not carve have no effect on agents.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavMeshWorld;

class NavMeshObstacle : public Component {
  TOVI_COMPONENT(NavMeshObstacle)
 public:
  glm::vec3 center{0.f};
  glm::vec3 size{1.f};
  bool carving = false;
  bool carveOnlyStationary = true;
  float carvingMoveThreshold = 0.1f;
  float carvingTimeToStationary = 0.5f;

  NavMeshObstacle() = default;
  NavMeshObstacle(const NavMeshObstacle& o);  // fields only
  ~NavMeshObstacle() override;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // True while its hole is in the mesh (or queued to be).
  bool carved() const { return ref_ != 0; }

 private:
  friend class NavMeshWorld;
  NavMeshWorld* world_ = nullptr;
  unsigned int ref_ = 0;  // tile cache obstacle
  bool fresh_ = true;
  glm::vec3 carvedPos_{0.f};
  glm::vec3 carvedHalf_{0.f};
  float carvedYaw_ = 0.f;
  glm::vec3 lastPos_{0.f};
  glm::vec3 lastHalf_{0.f};
  float lastYaw_ = 0.f;
  float stillTime_ = 0.f;
  uint32_t seenChange_ = 0;
  int slot_ = -1;
};

}  // namespace engine
