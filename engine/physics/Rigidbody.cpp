/*
 * Keeps a body's settings and passes velocity, force and sleep calls on to its Bullet body.
 * Enabling registers the component with the scene's PhysicsWorld; until `rb_` exists, velocities
 * wait in the pending fields, while force, wake and sleep calls first ask the world for a sync.
 * Setters and forces leave the Bullet body alone while `appliedKinematic_` is set, whatever the
 * public `isKinematic` field says.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The Bullet pointers, collider list and pending velocities start at their defaults, so a copy
// never shares the source's `rb_`.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      constraints(o.constraints) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(this);
}

void Rigidbody::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("mass", mass);
  v("drag", drag);
  v("angularDrag", angularDrag);
  v("useGravity", useGravity);
  v("isKinematic", isKinematic);
  v("constraints", constraints);
}

void Rigidbody::OnEnable() {
  if (GameObject* g = gameObject()) g->scene()->GetSystem<PhysicsWorld>()->AddBody(this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}


glm::vec3 Rigidbody::velocity() const {
  if (rb_ && !appliedKinematic_) return bt::ToGlm(rb_->getLinearVelocity());
  if (rb_) return bt::ToGlm(rb_->getInterpolationLinearVelocity());
  return pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  pendingVelocity_ = v;
  if (rb_ && !appliedKinematic_) {
    rb_->setLinearVelocity(bt::ToBt(v));
    // Zero is set without waking, so a resting body told to stop stays asleep.
    if (v != glm::vec3(0.f)) rb_->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (rb_) return bt::ToGlm(rb_->getAngularVelocity());
  return pendingAngular_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  pendingAngular_ = w;
  if (rb_ && !appliedKinematic_) {
    rb_->setAngularVelocity(bt::ToBt(w));
    if (w != glm::vec3(0.f)) rb_->activate(true);
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!rb_ && world_) world_->SyncTransforms();
  if (!rb_ || appliedKinematic_) return;
  const btVector3 f = bt::ToBt(force);
  switch (mode) {
    case ForceMode::Force: rb_->applyCentralForce(f); break;
    // Bullet divides force by mass, so the mass is multiplied in first: mass 2 has inverse 0.5,
    // and an acceleration of 3 becomes a force of 6.
    case ForceMode::Acceleration: rb_->applyCentralForce(f / rb_->getInvMass()); break;
    case ForceMode::Impulse: rb_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb_->setLinearVelocity(rb_->getLinearVelocity() + f); break;
  }
  rb_->activate(true);
}

bool Rigidbody::IsSleeping() const { return rb_ && !rb_->isActive(); }

void Rigidbody::WakeUp() {
  if (!rb_ && world_) world_->SyncTransforms();
  if (rb_) rb_->activate(true);
}

void Rigidbody::Sleep() {
  if (!rb_ && world_) world_->SyncTransforms();
  if (rb_ && !appliedKinematic_) {
    // Motion is cleared first, or the body would resume its old speed when next woken.
    rb_->setLinearVelocity(btVector3(0, 0, 0));
    rb_->setAngularVelocity(btVector3(0, 0, 0));
    rb_->setActivationState(ISLAND_SLEEPING);
  }
}

}  // namespace engine
