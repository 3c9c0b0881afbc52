/*
 * Registers a collider with its scene's PhysicsWorld while enabled, and computes the world-space
 * sizes that shapes and bounds are built from. world_ links the two: OnDisable and the destructor
 * call the world only while it is set.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The Bullet pointers, world_ and slot_ keep their defaults, so a copy starts unregistered.
Collider::Collider(const Collider& o)
    : Component(o), isTrigger(o.isTrigger), triggerEvents(o.triggerEvents), center(o.center) {}

Collider::~Collider() {
  // Normally gone already (OnDisable); without callbacks here, the owner is half torn down.
  if (world_) world_->RemoveCollider(this, false);
}

void Collider::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("isTrigger", isTrigger);
  v("triggerEvents", triggerEvents);
  v("center", center);
}

void Collider::OnEnable() {
  if (GameObject* g = gameObject()) g->scene()->GetSystem<PhysicsWorld>()->AddCollider(this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

glm::vec3 Collider::worldCenter() const { return transform()->TransformPoint(center); }

ColliderShape Collider::CapsuleShape(float radius, float height, int axis, const glm::vec3& s) {
  axis = std::clamp(axis, 0, 2);
  const glm::vec3 a = glm::abs(s);
  const float along = a[axis];
  const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
  const float r = std::abs(radius) * across;
  // Height never drops below two radii, where the capsule becomes a sphere. Radius 0.5, height 2,
  // axis Y and scale (1, 2, 3) give r 1.5, h 4 and a straight half length of 0.5.
  const float h = std::max(std::abs(height) * along, 2.f * r);
  ColliderShape shape;
  shape.kind = ColliderShape::Capsule;
  shape.dims = glm::vec3(r, (h - 2.f * r) * 0.5f, 0.f);
  shape.axis = axis;
  return shape;
}

Bounds Collider::bounds() const {
  const Transform* t = transform();
  const ColliderShape s = WorldShape(t->lossyScale());
  const bt::Pose pose = bt::ColliderPose(this);
  const glm::mat3 r = glm::mat3_cast(pose.q);
  Bounds b;
  b.center = pose.p;
  switch (s.kind) {
    case ColliderShape::Sphere:
      b.extents = glm::vec3(s.dims.x);
      break;
    case ColliderShape::Capsule: {
      glm::vec3 axis(0.f);
      axis[s.axis] = 1.f;
      // The rotated half segment's reach on each axis, plus the radius all round.
      b.extents = glm::abs(r * axis) * s.dims.y + glm::vec3(s.dims.x);
      break;
    }
    default: {
      // Absolute rotation columns add up each half extent's reach: a unit cube yawed 45 degrees
      // gets about 0.707 in x and z.
      const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
      b.extents = a * s.dims;
      break;
    }
  }
  return b;
}

}  // namespace engine
