/*
 * Holds an agent's settings and destination and reads its state back from the Detour crowd, while
 * NavMeshWorld steers it and moves the transform. OnEnable registers the agent, which sets world_,
 * and index_ turns non-negative once it has a crowd slot. Without a slot the queries fall back to
 * zero, false or a straight line. Heights differ by baseOffset: crowd positions lie on the mesh,
 * the transform above it.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

// World pointer, crowd slot and destination keep their defaults, so that a copy does not act on
// the original's slot; enabling it gets it one of its own.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance),
      radius(o.radius),
      height(o.height),
      baseOffset(o.baseOffset),
      avoidanceQuality(o.avoidanceQuality),
      isStopped(o.isStopped),
      updateRotation(o.updateRotation) {}

NavMeshAgent::~NavMeshAgent() {
  if (world_) world_->RemoveAgent(this);
}

void NavMeshAgent::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("speed", speed);
  v("acceleration", acceleration);
  v("angularSpeed", angularSpeed);
  v("stoppingDistance", stoppingDistance);
  v("radius", radius);
  v("height", height);
  v("baseOffset", baseOffset);
  v("avoidanceQuality", avoidanceQuality);
  v("isStopped", isStopped);
  v("updateRotation", updateRotation);
}

void NavMeshAgent::OnEnable() {
  if (GameObject* g = gameObject()) g->scene()->GetSystem<NavMeshWorld>()->AddAgent(this);
}

void NavMeshAgent::OnDisable() {
  hasDestination_ = false;
  reached_ = false;
  if (world_) world_->RemoveAgent(this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!world_ || index_ < 0 || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
    return false;
  // The same destination again is already being walked to.
  if (hasDestination_ && glm::distance(target, destination_) < 1e-4f) return true;
  // RequestTarget reads destination_, so the new one has to be stored before the call; these
  // copies put the old one back when the request is refused.
  const glm::vec3 previous = destination_;
  const bool had = hasDestination_;
  destination_ = target;
  hasDestination_ = true;
  if (world_->RequestTarget(this)) return true;
  destination_ = previous;
  hasDestination_ = had;
  return false;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  reached_ = false;
  if (world_ && index_ >= 0 && world_->crowd()) world_->crowd()->resetMoveTarget(index_);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!world_ || !isActiveAndEnabled()) return false;
  // An unfinished destination survives the move, as PlaceAgent requests it again for the new slot.
  // With no mesh nearby the agent is left out of the crowd.
  if (!world_->PlaceAgent(this, position - glm::vec3(0, baseOffset, 0))) return false;
  const dtCrowdAgent* ag = world_->crowd()->getAgent(index_);
  transform()->SetPosition({ag->npos[0], ag->npos[1] + baseOffset, ag->npos[2]});
  // Taken after SetPosition, or the next Update would read this move as one made by other code and
  // place the agent again.
  seenChange_ = transform()->changeCount();
  return true;
}

static const dtCrowdAgent* CrowdAgent(const NavMeshWorld* w, int index) {
  if (!w || index < 0 || !w->crowd()) return nullptr;
  const dtCrowdAgent* ag = w->crowd()->getAgent(index);
  // A free slot still yields a pointer, possibly with the data of an earlier agent, hence the
  // check on active.
  return ag && ag->active ? ag : nullptr;
}

glm::vec3 NavMeshAgent::steeringTarget() const { return hasDestination_ ? target_ : glm::vec3(0.f); }

glm::vec3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ag = CrowdAgent(world_, index_);
  return ag ? glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : glm::vec3(0.f);
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
  const dtCrowdAgent* ag = CrowdAgent(world_, index_);
  return ag ? glm::vec3(ag->dvel[0], ag->dvel[1], ag->dvel[2]) : glm::vec3(0.f);
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0.f;
  const dtCrowdAgent* ag = CrowdAgent(world_, index_);
  const glm::vec3 here = ag ? glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]) : transform()->position();
  // With no valid path the straight line has to do, and after arrival the crowd's own target has
  // been reset.
  if (!ag || reached_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(here, target_);
  const float* end = ag->corridor.getTarget();
  const glm::vec3 goal(end[0], end[1], end[2]);
  float d = 0.f;
  glm::vec3 prev = here;
  // The crowd keeps just the next few corners. From (0,0,0) by (3,0,0) to an end corner at (3,0,4)
  // the sum is 3 + 4 = 7; if the end is not among them, a straight line to goal makes up the rest.
  for (int i = 0; i < ag->ncorners; ++i) {
    const glm::vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
    d += glm::distance(prev, c);
    prev = c;
    if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) return d;
  }
  return d + glm::distance(prev, goal);
}

bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* ag = CrowdAgent(world_, index_);
  return ag && hasDestination_ &&
         (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
          ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

bool NavMeshAgent::hasPath() const {
  const dtCrowdAgent* ag = CrowdAgent(world_, index_);
  return ag && hasDestination_ && !reached_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::CanReach(const glm::vec3& target, float tolerance) const {
  const GameObject* g = gameObject();
  Scene* scene = g ? g->scene() : nullptr;
  if (!scene) return false;
  // An agent that is off has no world_, so the scene's world answers.
  const NavMeshWorld* world = world_ ? world_ : scene->GetSystem<NavMeshWorld>();
  return world && world->PathExists(transform()->position(), target, tolerance);
}

bool NavMeshAgent::isPathPartial() const {
  const dtCrowdAgent* ag = CrowdAgent(world_, index_);
  return ag && hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial;
}

}  // namespace engine
