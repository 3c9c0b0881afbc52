/*
 * Moves an upright capsule through the Bullet world in three stages: push out of overlaps, sweep
 * and slide along what is hit, then probe downwards for ground. Both Bullet callbacks filter
 * through Blocks, so the overlap test and the sweeps agree on what is solid. The stages work on
 * the capsule's centre p, and the object's Transform is written once, after the last stage.
 * Grounding, flags and velocity are stored for callers to read until a later Move replaces them.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kRecoverDepth = 0.005f;  // solver-sized overlaps with resting bodies are left alone

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Solid things that are not the controller itself or carried by it.
bool Blocks(const btCollisionObject* o, const btCollisionObject* self, const Transform* owner) {
  // Objects without contact response, such as triggers, let the controller through.
  if (o == self || !o->hasContactResponse()) return false;
  const GameObject* g = bt::OwnerOf(o);
  if (!g || g->IsDestroyPending()) return false;
  return !g->transform()->IsChildOf(owner);
}

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const btCollisionObject* self, const Transform* owner, const glm::vec3& dir)
      : self_(self), owner_(owner), dir_(dir) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, owner_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A near-zero normal cannot be normalised; returning the current fraction leaves the closest
    // hit as it was.
    if (n.length2() < 1e-12f) return m_closestHitFraction;
    n.normalize();
    // Surfaces we are moving away from (or along) do not stop us; this also lets us leave an overlap.
    if (glm::dot(bt::ToGlm(n), dir_) > -1e-3f) return m_closestHitFraction;
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      normal = bt::ToGlm(n);
    }
    return m_closestHitFraction;
  }
  const btCollisionObject* self_;
  const Transform* owner_;
  glm::vec3 dir_;
  glm::vec3 normal{0.f};
};

struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject* self, const Transform* owner) : self_(self), owner_(owner) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, owner_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float depth = -cp.getDistance();
    // Only the deepest contact is kept, so each recovery pass resolves one push and the next pass
    // tests again from there.
    if (depth <= kRecoverDepth || depth <= deepest) return 0;
    // The normal points from the second object to the first.
    glm::vec3 n = bt::ToGlm(cp.m_normalWorldOnB);
    // Bullet may pass the pair in either order; flipping makes the push always lead away from the
    // obstacle.
    if (w0->getCollisionObject() != self_) n = -n;
    deepest = depth;
    push = n * depth;
    return 0;
  }
  const btCollisionObject* self_;
  const Transform* owner_;
  float deepest = 0.f;
  glm::vec3 push{0.f};
};

}  // namespace

void CharacterController::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("center", center);
  v("radius", radius);
  v("height", height);
  v("skinWidth", skinWidth);
  v("slopeLimit", slopeLimit);
  v("minMoveDistance", minMoveDistance);
}

ColliderShape CharacterController::WorldShape(const glm::vec3& s) const { return CapsuleShape(radius, height, 1, s); }

int CharacterController::Move(const glm::vec3& motion) {
  Transform* t = transform();
  // NaN or infinite motion is dropped here, before it can reach the transform; the stored flags
  // and velocity stay unchanged.
  if (!t || !Finite(motion)) return CollisionFlags::None;
  const float dt = Time::deltaTime;
  const glm::vec3 start = t->position();
  PhysicsWorld* w = world_;
  if (w) w->SyncIfStale();
  if (!isActiveAndEnabled() || !w || !object_) {
    // Switched off: no volume, nothing in the way.
    t->SetPosition(start + motion);
    grounded_ = false;
    flags_ = CollisionFlags::None;
    velocity_ = dt > 0 ? motion / dt : glm::vec3(0.f);
    return flags_;
  }
  // Too small a move keeps the previous flags and grounding. With the default of 0 this branch is
  // never taken, so even a zero motion runs recovery and the ground probe.
  if (glm::length(motion) < minMoveDistance) {
    velocity_ = glm::vec3(0.f);
    return flags_;
  }

  btCollisionWorld& world = *w->bullet();
  const auto* convex = static_cast<const btConvexShape*>(btShape_);
  // Distance from the object's origin to the capsule's centre. Move changes no rotation or scale,
  // so it stays constant and is taken off again at the end.
  const glm::vec3 offset = t->TransformPoint(center) - start;
  glm::vec3 p = start + offset;
  const float skin = std::max(skinWidth, 1e-3f);
  // A surface is ground when its normal's y reaches this cosine: a 45 degree limit gives about
  // 0.707. The clamp to 89 keeps the cosine positive, so vertical walls never qualify.
  const float groundCos = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 89.f)));
  const btQuaternion upright(0, 0, 0, 1);

  auto place = [&](const glm::vec3& at) {
    object_->setWorldTransform(btTransform(upright, bt::ToBt(at)));
    // The broadphase box must follow the transform, or other queries would look for the capsule in
    // its old place.
    world.updateSingleAabb(object_);
  };
  // Writes fraction and normal only on a hit. Tiny deltas return early, since dividing by their
  // length would give a useless direction.
  auto sweep = [&](const glm::vec3& from, const glm::vec3& delta, float* fraction, glm::vec3* normal) {
    const float len = glm::length(delta);
    if (len < 1e-7f) return false;
    SweepCallback cb(object_, t, delta / len);
    world.convexSweepTest(convex, btTransform(upright, bt::ToBt(from)), btTransform(upright, bt::ToBt(from + delta)), cb);
    if (!cb.hasHit()) return false;
    *fraction = cb.m_closestHitFraction;
    *normal = cb.normal;
    return true;
  };

  // Something moved into us (a dropped box, a volume placed on top of us): step out of it first.
  for (int i = 0; i < kRecoverIterations; ++i) {
    place(p);
    PenetrationCallback cb(object_, t);
    world.contactTest(object_, cb);
    if (cb.deepest <= 0) break;
    // The extra 1% carries the capsule just past the contact: a depth of 0.1 moves it 0.101.
    p += cb.push * 1.01f;
  }

  int flags = CollisionFlags::None;
  glm::vec3 rest = motion;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float len = glm::length(rest);
    if (len < 1e-6f) break;
    const glm::vec3 dir = rest / len;
    float f = 1.f;
    glm::vec3 n(0.f);
    if (!sweep(p, rest, &f, &n)) {
      p += rest;
      break;
    }
    // Stop short so that the skin stays between us and the surface.
    const float approach = std::max(-glm::dot(dir, n), 0.2f);
    // Backing off by skin / approach keeps the gap measured along the normal. With skin 0.02, a
    // head-on hit stops 0.02 short and one at approach 0.5 stops 0.04 short. The 0.2 floor limits
    // this to five skins at grazing angles, and the max prevents a step backwards.
    const float travel = std::max(0.f, f * len - skin / approach);
    p += dir * travel;
    if (n.y >= groundCos)
      flags |= CollisionFlags::Below;
    else if (n.y <= -0.7f)
      flags |= CollisionFlags::Above;
    else
      flags |= CollisionFlags::Sides;
    glm::vec3 left = rest - dir * travel;
    // Removes the part pointing into the surface: (1, -1, 0) left over on a flat floor becomes (1,
    // 0, 0).
    left -= n * glm::dot(left, n);
    // A wall or a too steep slope is slid along, never climbed.
    if (n.y < groundCos && left.y > 0.f && motion.y <= 0.f) left.y = 0.f;
    rest = left;
  }

  bool grounded = false;
  // A rising move skips the probe, so a jump counts as airborne at once. The probe reaches past
  // the skin gap: 0.05 with the default skin of 0.02.
  if (motion.y <= 1e-6f) {
    float f = 1.f;
    glm::vec3 n(0.f);
    if (sweep(p, glm::vec3(0.f, -(2.f * skin + 0.01f), 0.f), &f, &n) && n.y >= groundCos) {
      grounded = true;
      flags |= CollisionFlags::Below;
    }
  }

  place(p);
  // Only what actually moved touches the transform, so standing still is bit-for-bit still.
  const glm::vec3 moved = p - (start + offset);
  // The difference includes any recovery push, so velocity_ can be non-zero even when the
  // requested motion was zero.
  if (moved != glm::vec3(0.f)) t->SetPosition(start + moved);
  // Taken after SetPosition, so the count includes this move's own write.
  seenChange_ = t->changeCount();
  grounded_ = grounded;
  flags_ = flags;
  velocity_ = dt > 0 ? moved / dt : glm::vec3(0.f);
  return flags;
}

}  // namespace engine
