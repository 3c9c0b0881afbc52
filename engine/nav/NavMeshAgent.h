#pragma once
// A walker on the navigation mesh, steered by the scene's crowd (NavMeshWorld). Every frame the
// agent moves its transform and turns it towards where it is going.
//
// SetDestination picks the nearest point of the mesh to the target, so a target off the mesh (inside
// a solid, beyond a wall) leads to the nearest reachable point. Setting the same destination again is
// free, so it can be called every step. An agent that makes no headway re-plans its path; an agent
// held up for good waits at the nearest point it can reach and keeps re-planning, so it goes on as
// soon as the way opens.
//
// Switching it off takes it out of the crowd and leaves the transform where it is (and forgets the
// destination); switching it on puts it back on the mesh at the transform's position. Moving the
// transform by code while it is on warps it there.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavMeshWorld;

class NavMeshAgent : public Component {
  TOVI_COMPONENT(NavMeshAgent)
 public:
  float speed = 3.5f;
  float acceleration = 8.f;
  float angularSpeed = 120.f;  // degrees per second
  float stoppingDistance = 0.f;
  float radius = 0.4f;
  float height = 1.8f;
  float baseOffset = 0.f;      // the transform sits this far above the mesh
  int avoidanceQuality = 1;    // 0 none (agents pass through each other), 1 low .. 4 high
  bool isStopped = false;      // keeps the path but stands still
  bool updateRotation = true;

  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& o);  // fields only
  ~NavMeshAgent() override;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // False when the agent is off, not on a mesh, or no mesh point lies near the target.
  bool SetDestination(const glm::vec3& target);
  void ResetPath();
  // Puts the agent at the nearest mesh point to `position`; false if there is none.
  bool Warp(const glm::vec3& position);

  glm::vec3 destination() const { return destination_; }
  // The point actually steered to: the nearest reachable mesh point to the destination.
  glm::vec3 steeringTarget() const;
  glm::vec3 velocity() const;
  glm::vec3 desiredVelocity() const;
  // Along the path to its end (straight-line beyond the corners known); 0 without a destination.
  float remainingDistance() const;
  bool pathPending() const;
  bool hasPath() const;
  // The path ends short of the destination (it cannot be reached).
  bool isPathPartial() const;
  bool isOnNavMesh() const { return index_ >= 0; }
  // Whether the agent could walk from where it stands to within `tolerance` of `target`
  // (answers from the scene's mesh whether the agent is on or off).
  bool CanReach(const glm::vec3& target, float tolerance) const;

 private:
  friend class NavMeshWorld;
  NavMeshWorld* world_ = nullptr;
  int index_ = -1;  // crowd slot
  int slot_ = -1;   // place in the world's list
  bool hasDestination_ = false;
  bool reached_ = false;
  glm::vec3 destination_{0.f};
  glm::vec3 target_{0.f};  // nearest mesh point to destination_
  uint32_t seenChange_ = 0;
  glm::vec3 prevPos_{0.f}, curPos_{0.f};  // crowd positions of the last two steps
  // Applied crowd parameters, to notice edits.
  float appliedSpeed_ = -1.f;
  float appliedAccel_ = -1.f;
  float appliedRadius_ = -1.f;
  float appliedHeight_ = -1.f;
  int appliedQuality_ = -1;
  bool appliedStopped_ = false;
  // Close to the end of its path the agent stops avoiding walls: avoidance would hold it off a
  // destination that lies on the edge of the mesh (beside a solid, at a wall).
  bool finalApproach_ = false;
  bool appliedApproach_ = false;
  // Held up by other agents for a while, it briefly stops giving way so that a jam breaks up.
  float pushThrough_ = 0.f;
  bool appliedPush_ = false;
  // Headway watch.
  float watchTime_ = 0.f;
  float bestDistance_ = 0.f;
  glm::vec3 watchPos_{0.f};
  float retryTime_ = 0.f;
  int replans_ = 0;
};

}  // namespace engine
