/*
 * Mirrors the scene's colliders and rigid bodies in a Bullet world, steps it, and answers ray and
 * box queries. Registering a component just queues it; EnsureStructure later turns the queues into
 * standalone collision objects or into bodies that carry their colliders' shapes. A fixed step
 * pulls changed transforms and fields into Bullet, simulates, writes the poses of moving bodies
 * back, then compares trigger overlaps with the previous step and delivers enter and exit
 * callbacks. Change counters and "applied" copies of fields tell the sync what differs, so
 * whatever writes a pose or builds an object must update them too.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/CharacterController.h"

// Bullet keeps the time a body must stay slow before it sleeps in a global.
extern btScalar gDeactivationTime;

namespace engine {

using bt::Pose;

namespace {

constexpr float kFriction = 0.6f;
constexpr float kLinearSleep = 0.15f;
constexpr float kAngularSleep = 0.2f;
constexpr float kSleepDelay = 0.6f;
constexpr float kTriggerDepth = 1e-4f;  // a volume merely touching a trigger (a zone on the floor) is not inside
constexpr float kJump = 0.2f;  // a static volume moving further in one step wakes what was on it

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Nearest live body above (or on) the collider's object; triggers and controllers never join one.
Rigidbody* WantedBody(const Collider* c) {
  if (c->isTrigger || c->IsController()) return nullptr;
  for (const Transform* t = c->transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// The upward walk matters for triggers and controllers, which WantedBody keeps out of bodies:
// Deliver still needs the body above them so that its object hears the event.
Rigidbody* BodyAbove(const Collider* c) {
  if (c->attachedRigidbody()) return c->attachedRigidbody();
  for (const Transform* t = c->transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// A rebuilt dynamic body carries on at its speed; a kinematic one's speed was only its transform's motion.
void KeepVelocity(const btRigidBody* body, bool kinematic, glm::vec3& v, glm::vec3& w) {
  // With no Bullet body the stored speed is left as it is. Detach saves it and drops the body, and
  // the later BuildBody calls this again with a null body without losing it.
  if (!body || kinematic) return;
  v = bt::ToGlm(body->getLinearVelocity());
  w = bt::ToGlm(body->getAngularVelocity());
}

// Removes all copies, since a queue may hold the same pointer more than once, and keeps the order
// of the rest.
template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// The caller owns the returned shape. Sizes are clamped to a small positive minimum, so zero or
// negative dimensions still give a usable shape.
btCollisionShape* bt::NewShape(const ColliderShape& s) {
  constexpr float kMin = 1e-4f;
  switch (s.kind) {
    case ColliderShape::Sphere:
      return new btSphereShape(std::max(s.dims.x, kMin));
    case ColliderShape::Capsule: {
      const float r = std::max(s.dims.x, kMin);
      // dims.y is half the length of the straight part, while Bullet wants that part's full length
      // without the caps: dims.y 0.5 with radius 0.5 gives h = 1 and a capsule 2 units tall.
      const float h = std::max(s.dims.y, 0.f) * 2.f;
      if (s.axis == 0) return new btCapsuleShapeX(r, h);
      if (s.axis == 2) return new btCapsuleShapeZ(r, h);
      return new btCapsuleShape(r, h);
    }
    default:
      return new btBoxShape(bt::ToBt(glm::max(s.dims, glm::vec3(kMin))));
  }
}

// Member order matters: the world points at the other four, so it is declared last, built last and
// destroyed first.
struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), bt_(std::make_unique<Bullet>()) {
  // This is one global for the whole process, so it holds for any other Bullet world in it as
  // well.
  gDeactivationTime = kSleepDelay;
  // Sleeping and static volumes keep their boxes; moved ones are refreshed explicitly.
  bt_->world.setForceUpdateAllAabbs(false);
  appliedGravity_ = Physics::gravity;
  bt_->world.setGravity(bt::ToBt(appliedGravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the world; anything still here is let go without callbacks.
  pairs_.clear();
  // Standalone objects go first. DropBody below wakes its surroundings, and WakeAround would hand
  // a trigger still in the broadphase to KeepAwake. Shapes go last, in the third loop, because
  // bodies refer to them until they are dropped.
  for (Collider* c : std::vector<Collider*>(colliders_)) {
    if (c->object_) {
      bt_->world.removeCollisionObject(c->object_);
      delete c->object_;
      c->object_ = nullptr;
    }
  }
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) {
    DropBody(rb);
    rb->world_ = nullptr;
    rb->slot_ = -1;
  }
  for (Collider* c : std::vector<Collider*>(colliders_)) {
    delete c->btShape_;
    c->btShape_ = nullptr;
    c->body_ = nullptr;
    c->world_ = nullptr;
    c->slot_ = -1;
  }
}

btDiscreteDynamicsWorld* PhysicsWorld::bullet() const { return &bt_->world; }

// ---- registration ----

void PhysicsWorld::AddCollider(Collider* c) {
  // Adding twice is harmless. slot_ is the collider's index in colliders_, which lets
  // RemoveCollider find it without a search; the Bullet object is made at the next
  // EnsureStructure.
  if (c->world_ == this) return;
  c->world_ = this;
  c->slot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  toResolve_.push_back(c);
  structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider* c, bool notify) {
  if (c->world_ != this) return;
  // Exit callbacks run while the collider is still fully registered, so they may query the world
  // or even remove this collider themselves, hence the second check of world_.
  EndPairsOf(c, notify);
  if (c->world_ != this) return;  // an exit callback already took it out
  if (c->object_) DropStandalone(c, true);
  if (c->body_) Detach(c);
  delete c->btShape_;
  c->btShape_ = nullptr;
  const auto slot = static_cast<std::size_t>(c->slot_);
  // Swap with the last entry and shorten: with five colliders, removing slot 1 moves the one at
  // slot 4 there and sets its slot_ to 1. Order in colliders_ is therefore not stable.
  if (slot + 1 != colliders_.size()) {
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = static_cast<int>(slot);
  }
  colliders_.pop_back();
  // Both lists hold raw pointers, so a collider that leaves must be taken out of them before it
  // can be destroyed.
  EraseValue(toResolve_, c);
  EraseValue(awakeStatics_, c);
  c->slot_ = -1;
  c->world_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (rb->world_ == this) return;
  rb->world_ = this;
  rb->slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(rb);
  // Queued even when no collider is below it, so that a body without any shape still gets
  // simulated.
  rb->shapeDirty_ = true;
  toRebuild_.push_back(rb);
  // Colliders below it that are already live move into the body.
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
    if (c->world_ == this) toResolve_.push_back(c);
  structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  if (rb->world_ != this) return;
  // Must come before DropBody, which deletes the Bullet body. The saved speed is handed back by
  // BuildBody if this body is added again.
  KeepVelocity(rb->rb_, rb->appliedKinematic_, rb->pendingVelocity_, rb->pendingAngular_);
  DropBody(rb);
  const auto slot = static_cast<std::size_t>(rb->slot_);
  if (slot + 1 != bodies_.size()) {
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<int>(slot);
  }
  bodies_.pop_back();
  EraseValue(toRebuild_, rb);
  rb->slot_ = -1;
  rb->world_ = nullptr;
  // The shapes can go now that the body using them is gone. Each collider is queued so that
  // Resolve gives it a standalone object or moves it into another body.
  for (Collider* c : std::vector<Collider*>(rb->colliders_)) {
    c->body_ = nullptr;
    delete c->btShape_;
    c->btShape_ = nullptr;
    toResolve_.push_back(c);
  }
  rb->colliders_.clear();
  structureDirty_ = true;
}

void PhysicsWorld::EnsureStructure() {
  if (!structureDirty_) return;
  // Cleared before the work starts, because Resolve sets it again when it queues a body.
  structureDirty_ = false;
  std::vector<Collider*> pending;
  pending.swap(toResolve_);
  // Colliders come before bodies: Resolve may add to toRebuild_, and that queue is taken over just
  // afterwards, so a body is built once with its final set of colliders.
  for (Collider* c : pending)
    if (c->world_ == this) Resolve(c);
  std::vector<Rigidbody*> rebuild;
  rebuild.swap(toRebuild_);
  // A body may be queued several times. BuildBody clears shapeDirty_, so the later entries are
  // skipped.
  for (Rigidbody* rb : rebuild)
    if (rb->world_ == this && rb->shapeDirty_) BuildBody(rb);
  if (!toResolve_.empty() || !toRebuild_.empty()) structureDirty_ = true;
}

void PhysicsWorld::Resolve(Collider* c) {
  Rigidbody* want = WantedBody(c);
  // A body not registered here cannot take the collider, which then stands alone. AddBody queues
  // the colliders below it again once it arrives.
  if (want && want->world_ != this) want = nullptr;
  // Nothing to do if it already sits in the wanted body or, when none is wanted, already has its
  // own object.
  if (want ? c->body_ == want : c->object_ != nullptr) return;
  if (c->object_) DropStandalone(c, false);
  if (c->body_) Detach(c);
  if (want) {
    c->body_ = want;
    want->colliders_.push_back(c);
    want->shapeDirty_ = true;
    toRebuild_.push_back(want);
    structureDirty_ = true;
  } else {
    MakeStandalone(c);
  }
}

// Builds the collider's own Bullet object. The scale, shape and applied values stored here are
// what SyncCollider later compares against to notice edits.
void PhysicsWorld::MakeStandalone(Collider* c) {
  Transform* t = c->transform();
  c->scale_ = t->lossyScale();
  c->shape_ = c->WorldShape(c->scale_);
  c->appliedCenter_ = c->center;
  c->appliedTrigger_ = c->isTrigger;
  c->appliedEvents_ = c->triggerEvents;
  delete c->btShape_;
  c->btShape_ = bt::NewShape(c->shape_);
  auto* o = new btCollisionObject();
  o->setCollisionShape(c->btShape_);
  const btTransform pose = bt::ColliderPose(c).ToBt();
  o->setWorldTransform(pose);
  o->setInterpolationWorldTransform(pose);
  o->setUserIndex(bt::kColliderTag);
  o->setUserPointer(c);
  o->setFriction(kFriction);
  int group, mask;
  if (c->IsController()) {
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Controllers stay active all the time instead of going through the KeepAwake countdown.
    o->forceActivationState(DISABLE_DEACTIVATION);
    group = bt::kCharacterGroup;
    mask = bt::kStaticMask;
  } else if (c->isTrigger) {
    // A trigger at rest sleeps like a static volume: Bullet then skips its pairs with other
    // sleeping objects, whose overlap cannot have changed, and keeps their last contacts.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->forceActivationState(ISLAND_SLEEPING);
    group = bt::kTriggerGroup;
    // A mask of 0 makes Bullet form no pairs for a trigger nobody listens to, so it costs no
    // contact tests and yields no events. Ray and box queries do their own filtering and do not
    // look at this mask.
    mask = c->triggerEvents ? bt::kAll : 0;
  } else {
    // Kinematic as well as static, so that moving it wakes the bodies it touches.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    o->forceActivationState(ISLAND_SLEEPING);
    group = bt::kStaticGroup;
    mask = bt::kStaticMask;
  }
  c->object_ = o;
  c->parentSeen_ = t->parent();
  bt_->world.addCollisionObject(o, group, mask);
  // Automatic box updates for inactive objects are switched off in the constructor, so the box is
  // refreshed by hand wherever a pose is set.
  bt_->world.updateSingleAabb(o);
  c->seenChange_ = t->changeCount();
  if (c->isTrigger) {
    KeepAwake(c);  // until it has looked at what it overlaps
  } else if (!c->IsController()) {
    // A volume appearing under sleeping bodies must push them, and in sleeping triggers be seen.
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    WakeAround(bt::ToGlm(lo), bt::ToGlm(hi));
  }
}

// Needs a live object_. A nonzero awakeSteps_ means the collider is already listed, which prevents
// duplicates. FixedStep counts down after simulating: 2 becomes 1 after the first step and 0 after
// the second, when it goes back to sleep. Another call in between restarts the count.
void PhysicsWorld::KeepAwake(Collider* c) {
  if (c->awakeSteps_ == 0) awakeStatics_.push_back(c);
  c->awakeSteps_ = 2;
  c->object_->forceActivationState(ACTIVE_TAG);
}

void PhysicsWorld::DropStandalone(Collider* c, bool wakeNeighbours) {
  btCollisionObject* o = c->object_;
  if (!o) return;
  btVector3 lo, hi;
  // The box has to be read while the object and its shape still exist; it is needed for the
  // wake-up at the end.
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  bt_->world.removeCollisionObject(o);
  delete o;
  c->object_ = nullptr;
  delete c->btShape_;
  c->btShape_ = nullptr;
  EraseValue(awakeStatics_, c);
  c->awakeSteps_ = 0;
  // Tests the state Bullet had, not isTrigger, which may just have been edited: a solid turned
  // into a trigger must still wake the bodies that rested on it.
  if (wakeNeighbours && !c->appliedTrigger_) WakeAround(bt::ToGlm(lo), bt::ToGlm(hi));
}

// Takes one collider out of its body. The whole body leaves Bullet and is queued for a rebuild
// from the remaining colliders, with its speed kept in the pending values.
void PhysicsWorld::Detach(Collider* c) {
  Rigidbody* rb = c->body_;
  if (!rb) return;
  // The body refers to the collider's shape: take it out of the world before the shape goes.
  KeepVelocity(rb->rb_, rb->appliedKinematic_, rb->pendingVelocity_, rb->pendingAngular_);
  DropBody(rb);
  EraseValue(rb->colliders_, c);
  c->body_ = nullptr;
  delete c->btShape_;
  c->btShape_ = nullptr;
  rb->shapeDirty_ = true;
  toRebuild_.push_back(rb);
  structureDirty_ = true;
}

void PhysicsWorld::DropBody(Rigidbody* rb) {
  if (rb->rb_) {
    // Bodies asleep on this one would otherwise hang in the air once it is gone.
    btVector3 lo, hi;
    rb->rb_->getAabb(lo, hi);
    // Removed before the wake-up so that the search does not find this body itself.
    bt_->world.removeRigidBody(rb->rb_);
    WakeAround(bt::ToGlm(lo), bt::ToGlm(hi));
    delete rb->rb_;
    rb->rb_ = nullptr;
  }
  // Bullet's compound does not own its children; their shapes belong to the colliders and outlive
  // it here. With a single collider compound_ is null.
  delete rb->compound_;
  rb->compound_ = nullptr;
  rb->shapeDirty_ = true;
}

// Replaces the Bullet body with one made from the current fields and colliders. Any change that
// cannot be applied to a live body comes through here, so it must carry over speed and refresh all
// stored applied values.
void PhysicsWorld::BuildBody(Rigidbody* rb) {
  KeepVelocity(rb->rb_, rb->appliedKinematic_, rb->pendingVelocity_, rb->pendingAngular_);
  DropBody(rb);
  Transform* t = rb->transform();
  const Pose bodyPose = bt::ObjectPose(t);
  const Pose toBody = bodyPose.Inverse();
  for (Collider* c : rb->colliders_) {
    c->scale_ = c->transform()->lossyScale();
    c->shape_ = c->WorldShape(c->scale_);
    c->appliedCenter_ = c->center;
    c->appliedTrigger_ = c->isTrigger;
    delete c->btShape_;
    c->btShape_ = bt::NewShape(c->shape_);
  }
  btCollisionShape* shape = nullptr;
  // A lone collider's shape is used directly and its offset goes into the body pose instead. A
  // collider centred 1 above the object gives offsetPos_ (0, 1, 0): the Bullet body sits 1 higher,
  // turns about the collider's centre, and WriteBack takes the offset off again.
  if (rb->colliders_.size() == 1) {
    const Pose rel = toBody * bt::ColliderPose(rb->colliders_[0]);
    rb->offsetPos_ = rel.p;
    rb->offsetRot_ = rel.q;
    shape = rb->colliders_[0]->btShape_;
  } else {
    // With several colliders or none, the Bullet body sits exactly at the object's pose and the
    // children carry the offsets, so the object's origin is the centre of mass.
    rb->offsetPos_ = glm::vec3(0.f);
    rb->offsetRot_ = glm::quat(1.f, 0.f, 0.f, 0.f);
    rb->compound_ = new btCompoundShape(true, static_cast<int>(rb->colliders_.size()));
    for (Collider* c : rb->colliders_) rb->compound_->addChildShape((toBody * bt::ColliderPose(c)).ToBt(), c->btShape_);
    shape = rb->compound_;
  }
  const bool kinematic = rb->isKinematic;
  // Bullet treats mass 0 as immovable, which suits a kinematic body; a dynamic one is therefore
  // kept above zero.
  const float mass = kinematic ? 0.f : std::max(rb->mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    // An empty compound has no extent to derive inertia from. 0.4 times the mass is a solid sphere
    // of radius 1, so mass 2 gives 0.8 about each axis.
    if (rb->colliders_.empty())
      inertia = btVector3(mass, mass, mass) * 0.4f;
    else
      shape->calculateLocalInertia(mass, inertia);
  }
  // No motion state is passed, so poses move between scene and Bullet through SyncBody and
  // WriteBack.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_friction = kFriction;
  info.m_restitution = 0.f;
  info.m_linearDamping = std::clamp(rb->drag, 0.f, 1.f);
  info.m_angularDamping = std::clamp(rb->angularDrag, 0.f, 1.f);
  info.m_linearSleepingThreshold = kLinearSleep;
  info.m_angularSleepingThreshold = kAngularSleep;
  auto* body = new btRigidBody(info);
  const btTransform pose = (bodyPose * Pose{rb->offsetPos_, rb->offsetRot_}).ToBt();
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);
  body->setUserIndex(bt::kBodyTag);
  body->setUserPointer(rb);
  int group, mask;
  if (kinematic) {
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
    group = bt::kStaticGroup;
    mask = bt::kStaticMask;
  } else {
    // Small fast bodies would otherwise pass through thin volumes.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = (hi - lo) * 0.5f;
    // For a sphere of radius 0.1, motion beyond 0.05 in a step is swept with a sphere of radius
    // 0.04. The floor of 0.01 keeps the threshold above zero, which Bullet reads as sweeping
    // switched off.
    const float minExt = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
    body->setCcdMotionThreshold(minExt * 0.5f);
    body->setCcdSweptSphereRadius(minExt * 0.4f);
    group = bt::kDynamicGroup;
    mask = bt::kAll;
  }
  const int c = rb->constraints;
  // A factor of 0 cancels motion along a frozen world axis, and 1 leaves it free.
  body->setLinearFactor(btVector3((c & RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                                  (c & RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                                  (c & RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f));
  body->setAngularFactor(btVector3((c & RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                                   (c & RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                                   (c & RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f));
  // Has to be set before addRigidBody, which gives world gravity to dynamic bodies that lack this
  // flag.
  if (!rb->useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb->rb_ = body;
  bt_->world.addRigidBody(body, group, mask);
  if (!rb->useGravity) body->setGravity(btVector3(0, 0, 0));
  if (!kinematic) {
    body->setLinearVelocity(bt::ToBt(rb->pendingVelocity_));
    body->setAngularVelocity(bt::ToBt(rb->pendingAngular_));
  } else {
    // Made dynamic again later, it starts still unless told otherwise.
    rb->pendingVelocity_ = glm::vec3(0.f);
    rb->pendingAngular_ = glm::vec3(0.f);
  }
  // From here to the end the values just used are recorded, so that SyncBody sees no difference
  // until somebody edits a field or moves the transform.
  rb->shapeDirty_ = false;
  rb->appliedKinematic_ = kinematic;
  rb->appliedMass_ = rb->mass;
  rb->appliedGravity_ = rb->useGravity;
  rb->appliedDrag_ = rb->drag;
  rb->appliedAngularDrag_ = rb->angularDrag;
  rb->appliedConstraints_ = rb->constraints;
  rb->seenChange_ = t->changeCount();
}

// ---- keeping Bullet in step with the scene ----

void PhysicsWorld::SyncIfStale() {
  EnsureStructure();
  if (syncedFrame_ != Time::frameCount || syncedStep_ != steps_) SyncTransforms();
}

void PhysicsWorld::SyncTransforms() {
  EnsureStructure();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    if (c->object_) SyncCollider(c);
  }
  for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(bodies_[i]);
  // The loops above may have queued colliders or bodies for rebuilding; they have to exist again
  // before the caller steps or queries.
  EnsureStructure();
  syncedFrame_ = Time::frameCount;
  syncedStep_ = steps_;
}

void PhysicsWorld::SyncCollider(Collider* c) {
  Transform* t = c->transform();
  const bool moved = t->changeCount() != c->seenChange_;
  // The shape is recomputed at the last known scale, which catches edited size fields even when
  // the transform has not changed.
  const bool edited = c->center != c->appliedCenter_ || c->isTrigger != c->appliedTrigger_ ||
                      c->triggerEvents != c->appliedEvents_ || !(c->WorldShape(c->scale_) == c->shape_);
  if (!moved && !edited) return;
  bool underBody = false;
  if (moved && t->parent() != c->parentSeen_) {
    c->parentSeen_ = t->parent();
    underBody = WantedBody(c) != nullptr;
  }
  if (c->isTrigger != c->appliedTrigger_ || c->triggerEvents != c->appliedEvents_ || underBody) {
    // Became a trigger or a solid, started or stopped being heard, or was put under a body:
    // rebuild from scratch.
    DropStandalone(c, true);
    toResolve_.push_back(c);
    structureDirty_ = true;
    return;
  }
  btCollisionObject* o = c->object_;
  const glm::vec3 scale = moved ? t->lossyScale() : c->scale_;
  const ColliderShape shape = c->WorldShape(scale);
  c->scale_ = scale;
  c->appliedCenter_ = c->center;
  if (!(shape == c->shape_)) {
    // Bullet wants a changed shape out of the broadphase while it is swapped.
    int group = o->getBroadphaseHandle()->m_collisionFilterGroup;
    int mask = o->getBroadphaseHandle()->m_collisionFilterMask;
    bt_->world.removeCollisionObject(o);
    delete c->btShape_;
    c->shape_ = shape;
    c->btShape_ = bt::NewShape(shape);
    o->setCollisionShape(c->btShape_);
    bt_->world.addCollisionObject(o, group, mask);
  }
  const btTransform pose = bt::ColliderPose(c).ToBt();
  // Compares squared distances: a move of 0.3 gives 0.09, above 0.04, and wakes the surroundings,
  // while 0.1 gives 0.01 and does not. The object still has its old pose at this point, so the box
  // covers the place it is leaving.
  if (!c->isTrigger && !c->IsController() && pose.getOrigin().distance2(o->getWorldTransform().getOrigin()) > kJump * kJump) {
    // A jump leaves whatever rested on it without a contact that would wake it.
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    WakeAround(bt::ToGlm(lo), bt::ToGlm(hi));
  }
  o->setWorldTransform(pose);
  o->setInterpolationWorldTransform(pose);
  bt_->world.updateSingleAabb(o);
  c->seenChange_ = t->changeCount();
  // Awake for two steps, so that Bullet computes its contacts at the new pose.
  if (!c->IsController()) KeepAwake(c);
}

void PhysicsWorld::SyncBody(Rigidbody* rb) {
  // No Bullet body means it is waiting for a rebuild, which reads all fields afresh.
  if (!rb->rb_) return;
  if (rb->isKinematic != rb->appliedKinematic_ || rb->mass != rb->appliedMass_ ||
      rb->constraints != rb->appliedConstraints_) {
    rb->shapeDirty_ = true;
    toRebuild_.push_back(rb);
    structureDirty_ = true;
    return;
  }
  btRigidBody* body = rb->rb_;
  // Gravity and damping can be changed on the live body, without the rebuild that mass,
  // constraints and the kinematic switch go through.
  if (rb->useGravity != rb->appliedGravity_) {
    if (rb->useGravity) {
      body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(bt_->world.getGravity());
    } else {
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would otherwise stay put after its gravity was switched.
    body->activate(true);
    rb->appliedGravity_ = rb->useGravity;
  }
  if (rb->drag != rb->appliedDrag_ || rb->angularDrag != rb->appliedAngularDrag_) {
    body->setDamping(std::clamp(rb->drag, 0.f, 1.f), std::clamp(rb->angularDrag, 0.f, 1.f));
    rb->appliedDrag_ = rb->drag;
    rb->appliedAngularDrag_ = rb->angularDrag;
  }
  for (Collider* c : rb->colliders_)
    if (c->center != c->appliedCenter_ || c->isTrigger != c->appliedTrigger_ ||
        !(c->WorldShape(c->scale_) == c->shape_)) {
      // A changed trigger flag decides whether the collider belongs in a body at all, so Resolve
      // handles it. Other edits just need new shapes. Returning at the first difference is enough,
      // because the rebuild refreshes all of the body's colliders.
      if (c->isTrigger != c->appliedTrigger_) {
        toResolve_.push_back(c);
      } else {
        rb->shapeDirty_ = true;
        toRebuild_.push_back(rb);
      }
      structureDirty_ = true;
      return;
    }
  Transform* t = rb->transform();
  // WriteBack stores the count after its own writes, so a difference here means something other
  // than the simulation moved the transform.
  if (t->changeCount() == rb->seenChange_) return;
  for (Collider* c : rb->colliders_)
    if (!(c->transform()->lossyScale() == c->scale_)) {
      rb->shapeDirty_ = true;
      toRebuild_.push_back(rb);
      structureDirty_ = true;
      return;
    }
  const btTransform pose = (bt::ObjectPose(t) * Pose{rb->offsetPos_, rb->offsetRot_}).ToBt();
  body->setWorldTransform(pose);
  // For a kinematic body the interpolation pose is deliberately left behind: Bullet derives its
  // velocity from the gap between that and the new pose, and uses it to push what it touches.
  if (!rb->appliedKinematic_) {
    // Moved by code: a teleport, keeping its velocity.
    body->setInterpolationWorldTransform(pose);
    body->activate(true);
  }
  bt_->world.updateSingleAabb(body);
  rb->seenChange_ = t->changeCount();
}

// Copies simulated poses to the transforms. Kinematic bodies are skipped because their transform
// leads, and sleeping ones because they have not moved.
void PhysicsWorld::WriteBack() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* rb = bodies_[i];
    btRigidBody* body = rb->rb_;
    if (!body || rb->appliedKinematic_ || !body->isActive()) continue;
    // Undoes the offset from BuildBody: a Bullet body at height 5 with an offset of 1 puts the
    // object at height 4.
    const Pose p = Pose::From(body->getWorldTransform()) * Pose{rb->offsetPos_, rb->offsetRot_}.Inverse();
    // A pose that has become NaN or infinite is not passed on, so the transform keeps its last
    // usable value.
    if (!Finite(p.p)) continue;
    Transform* t = rb->transform();
    t->SetPositionAndRotation(p.p, p.q);
    // Without this the next SyncBody would take the simulation's own result for a teleport.
    rb->seenChange_ = t->changeCount();
  }
}

// Activates dynamic bodies whose boxes touch the given one and keeps triggers there awake, so that
// their overlaps are computed afresh.
void PhysicsWorld::WakeAround(const glm::vec3& lo, const glm::vec3& hi) {
  struct Waker : btBroadphaseAabbCallback {
    PhysicsWorld* world = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == bt::kBodyTag && !o->isStaticOrKinematicObject()) o->activate(true);
      if (o->getUserIndex() == bt::kColliderTag && !o->hasContactResponse())
        world->KeepAwake(static_cast<Collider*>(o->getUserPointer()));
      return true;
    }
  } waker;
  waker.world = this;
  // The margin catches objects that rest against the box without their bounds quite overlapping
  // it.
  const glm::vec3 pad(0.05f);
  bt_->broadphase.aabbTest(bt::ToBt(lo - pad), bt::ToBt(hi + pad), waker);
}

// ---- the step ----

void PhysicsWorld::FixedStep(float dt) {
  SyncTransforms();
  if (Physics::gravity != appliedGravity_ && Finite(Physics::gravity)) {
    appliedGravity_ = Physics::gravity;
    bt_->world.setGravity(bt::ToBt(appliedGravity_));
    for (Rigidbody* rb : bodies_)
      if (rb->rb_) rb->rb_->activate(true);
  }
  // Zero substeps makes Bullet advance by exactly dt in one go, with no leftover time carried
  // over. When dt is zero or negative nothing is simulated, but the rest of the step still runs.
  if (dt > 0) bt_->world.stepSimulation(dt, 0, dt);
  ++steps_;
  WriteBack();
  for (std::size_t i = 0; i < awakeStatics_.size();) {
    Collider* c = awakeStatics_[i];
    if (--c->awakeSteps_ <= 0) {
      c->awakeSteps_ = 0;
      if (c->object_) c->object_->forceActivationState(ISLAND_SLEEPING);
      // The last entry takes the freed place, so i stays where it is and that entry gets its turn
      // next.
      awakeStatics_[i] = awakeStatics_.back();
      awakeStatics_.pop_back();
    } else {
      ++i;
    }
  }
  // Marked as synced before callbacks run, so a query made inside one uses this step's poses
  // without scanning the scene again.
  syncedFrame_ = Time::frameCount;
  syncedStep_ = steps_;
  UpdateTriggers();
}

// ---- triggers ----

void PhysicsWorld::UpdateTriggers() {
  scratchPairs_.clear();
  btDispatcher* d = &bt_->dispatcher;
  const int n = d->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    // Two solids pushing each other are no trigger event; at least one side must have no contact
    // response.
    if (a->hasContactResponse() && b->hasContactResponse()) continue;
    const btManifoldPoint* touching = nullptr;
    for (int k = 0; k < m->getNumContacts(); ++k)
      if (m->getContactPoint(k).getDistance() < -kTriggerDepth) {
        touching = &m->getContactPoint(k);
        break;
      }
    if (!touching) continue;
    Collider* ca = bt::ColliderOf(a, touching->m_index0);
    Collider* cb = bt::ColliderOf(b, touching->m_index1);
    // Colliders on the same object, or in the same body, do not trigger each other.
    if (!ca || !cb || ca == cb || ca->gameObject() == cb->gameObject()) continue;
    if (ca->body_ && ca->body_ == cb->body_) continue;
    Pair p{ca->GetInstanceID(), cb->GetInstanceID(), ca, cb, false};
    // Ordering by instance ID gives a pair one form whichever way Bullet reports it: (7, 3)
    // becomes (3, 7). Sorting, removing duplicates and the merge below rely on that.
    if (p.a > p.b) {
      std::swap(p.a, p.b);
      std::swap(p.ca, p.cb);
    }
    scratchPairs_.push_back(p);
  }
  auto less = [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
  std::sort(scratchPairs_.begin(), scratchPairs_.end(), less);
  scratchPairs_.erase(std::unique(scratchPairs_.begin(), scratchPairs_.end(),
                                  [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
                      scratchPairs_.end());

  // Kept between steps so that a step allocates nothing; callbacks below may end pairs (and
  // re-enter through queries), so the lists are moved out while they are read.
  std::vector<Pair> merged = std::move(mergedPairs_), exits = std::move(exitPairs_), enters = std::move(enterPairs_);
  merged.clear();
  exits.clear();
  enters.clear();
  merged.reserve(scratchPairs_.size());
  std::size_t i = 0, j = 0;
  // Walks the old and new lists side by side, both sorted by the same rule. With old pairs A, B
  // and new pairs B, C, A becomes an exit, B is carried over and C becomes an enter.
  while (i < pairs_.size() || j < scratchPairs_.size()) {
    if (j == scratchPairs_.size() || (i < pairs_.size() && less(pairs_[i], scratchPairs_[j]))) {
      // An exit is owed just for a pair whose enter was delivered.
      if (pairs_[i].entered) exits.push_back(pairs_[i]);
      ++i;
    } else if (i == pairs_.size() || less(scratchPairs_[j], pairs_[i])) {
      merged.push_back(scratchPairs_[j]);
      enters.push_back(scratchPairs_[j]);
      ++j;
    } else {
      // The old entry is kept rather than the new one, because it holds the entered flag.
      merged.push_back(pairs_[i]);
      ++i;
      ++j;
    }
  }
  // pairs_ is current before the first callback, so a collider removed inside one finds and ends
  // its pairs through EndPairsOf.
  pairs_.swap(merged);
  mergedPairs_ = std::move(merged);
  for (const Pair& p : exits) {
    Deliver(p.ca, p.cb, false);
    Deliver(p.cb, p.ca, false);
  }
  for (const Pair& e : enters) {
    // Earlier callbacks may have ended this pair already (a collider switched off or destroyed).
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), e, less);
    if (it == pairs_.end() || it->a != e.a || it->b != e.b || it->entered) continue;
    // Set before delivery: if the callback removes one of the colliders, EndPairsOf sees that an
    // enter went out and sends the matching exit.
    it->entered = true;
    // Copied out because a callback may erase from pairs_, after which the iterator is invalid.
    Collider* ca = it->ca;
    Collider* cb = it->cb;
    Ref<Collider> ra(ca), rb(cb);
    Deliver(ca, cb, true);
    if (ra && rb) Deliver(cb, ca, true);
  }
  exitPairs_ = std::move(exits);
  enterPairs_ = std::move(enters);
}

void PhysicsWorld::EndPairsOf(Collider* c, bool notify) {
  std::vector<Pair> ended;
  for (std::size_t i = 0; i < pairs_.size();) {
    if (pairs_[i].ca == c || pairs_[i].cb == c) {
      if (pairs_[i].entered) ended.push_back(pairs_[i]);
      // Erasing in place keeps pairs_ sorted, which the binary search and merge in UpdateTriggers
      // need. All pairs are out of the list before the callbacks below run, so a nested removal
      // cannot end them a second time.
      pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (!notify) return;
  for (const Pair& p : ended) {
    Deliver(p.ca, p.cb, false);
    Deliver(p.cb, p.ca, false);
  }
}

// Calls the behaviours on the collider's own object, then those on the object of the body above it
// if that is a different one. Weak references are checked between calls, as any callback may
// destroy either collider.
void PhysicsWorld::Deliver(Collider* self, Collider* other, bool enter) {
  Ref<Collider> selfRef(self), otherRef(other);
  auto callAll = [&](GameObject* g) {
    // Objects on their way out or switched off hear nothing; a merely disabled collider's object does.
    if (!g || g->IsDestroyPending() || !g->activeInHierarchy()) return;
    // The targets are gathered first, since a callback may add or remove components while the list
    // is being walked.
    std::vector<Ref<Behaviour>> targets;
    for (const auto& comp : g->components())
      if (comp->IsBehaviour() && !comp->IsDestroyPending()) targets.emplace_back(static_cast<Behaviour*>(comp.get()));
    for (auto& t : targets) {
      Collider* o = otherRef.get();
      if (!t || !o) return;
      if (enter)
        t->OnTriggerEnter(o);
      else
        t->OnTriggerExit(o);
    }
  };
  GameObject* own = self->gameObject();
  Rigidbody* body = BodyAbove(self);
  GameObject* bodyObject = body ? body->gameObject() : nullptr;
  callAll(own);
  if (bodyObject && bodyObject != own && selfRef) callAll(bodyObject);
}

// ---- queries ----

float PhysicsWorld::ReachFrom(const glm::vec3& origin) const {
  btVector3 lo, hi;
  bt_->broadphase.getBroadphaseAabb(lo, hi);
  const glm::vec3 a = bt::ToGlm(lo), b = bt::ToGlm(hi);
  if (!Finite(a) || !Finite(b)) return 1e4f;
  const glm::vec3 far = glm::max(glm::abs(a - origin), glm::abs(b - origin));
  return glm::length(far) + 1.f;
}

namespace {

// Serves both ray queries: with a null list it keeps the closest hit, otherwise it collects each
// accepted hit.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, float length, int mask, std::vector<RaycastHit>* all)
      : from_(from), to_(to), length_(length), mask_(mask), all_(all) {}

  // Replaces Bullet's group test with the caller's layer mask. A body can hold colliders with
  // different answers, so it is let through here.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == bt::kColliderTag) return bt::Accept(static_cast<const Collider*>(o->getUserPointer()), mask_);
    return o->getUserIndex() == bt::kBodyTag;  // its parts are checked one by one
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = bt::ColliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    // Returning the unchanged fraction lets the ray go on as if this collider were not there.
    if (!bt::Accept(c, mask_)) return m_closestHitFraction;
    RaycastHit h;
    h.collider = c;
    h.point = bt::ToGlm(from_.lerp(to_, r.m_hitFraction));
    const btVector3 n =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    h.normal = bt::ToGlm(n.normalized());
    // The fraction refers to the shortened ray, so length_ must be that same length: 0.25 of 18.32
    // is a distance of 4.58.
    h.distance = r.m_hitFraction * length_;
    if (all_) {
      all_->push_back(h);
      // The ray is not cut short here, so colliders behind this one are reported too. hasHit stays
      // false in this mode; RaycastAll reads the list instead.
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = h;
    return r.m_hitFraction;
  }

  btVector3 from_, to_;
  float length_;
  int mask_;
  std::vector<RaycastHit>* all_;
  RaycastHit best;
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                           RaycastHit* hit) {
  // Written as a negated comparison so that a NaN distance is refused as well; infinity is allowed
  // and shortened below.
  if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0.f)) return false;
  const float dl = glm::length(direction);
  // A direction this short cannot be normalized reliably, so the query reports no hit.
  if (!(dl > 1e-12f)) return false;
  SyncIfStale();
  if (colliders_.empty()) return false;
  const glm::vec3 d = direction / dl;
  const float length = std::min(maxDistance, ReachFrom(origin));
  const btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + d * length);
  RayCallback cb(from, to, length, layerMask, nullptr);
  bt_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) *hit = cb.best;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0.f)) return hits;
  const float dl = glm::length(direction);
  if (!(dl > 1e-12f)) return hits;
  SyncIfStale();
  if (colliders_.empty()) return hits;
  const glm::vec3 d = direction / dl;
  const float length = std::min(maxDistance, ReachFrom(origin));
  const btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + d * length);
  RayCallback cb(from, to, length, layerMask, &hits);
  bt_->world.rayTest(from, to, cb);
  // Bullet reports hits in the order it visits objects, not by distance.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// Returns the accepted colliders touching the box, each once and ordered by instance ID. Bad input
// gives an empty list.
std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& orientation, int layerMask) {
  std::vector<Collider*> out;
  if (!Finite(center) || !Finite(halfExtents)) return out;
  const glm::quat q = glm::normalize(orientation);
  // Normalizing does not repair NaN or infinite parts, so they are caught here before they reach
  // Bullet.
  if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return out;
  SyncIfStale();
  if (colliders_.empty()) return out;
  // Negative half extents count as positive, and a flat box gets a minimal thickness. The box and
  // its query object live on the stack and are not added to the world.
  btBoxShape box(bt::ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
  btCollisionObject query;
  query.setCollisionShape(&box);
  query.setWorldTransform(Pose{center, q}.ToBt());

  struct Callback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    int mask;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == bt::kColliderTag) return bt::Accept(static_cast<const Collider*>(o->getUserPointer()), mask);
      return o->getUserIndex() == bt::kBodyTag;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Bullet also reports points that are close but still apart; a positive distance is such a
      // gap.
      if (cp.getDistance() > 0) return 0;
      // Bullet may pass the query box on either side, so the collider is taken from the other one,
      // with that side's child index.
      const bool firstIsQuery = w0->getCollisionObject() == self;
      Collider* c = firstIsQuery ? bt::ColliderOf(w1->getCollisionObject(), i1) : bt::ColliderOf(w0->getCollisionObject(), i0);
      if (bt::Accept(c, mask)) out->push_back(c);
      return 0;
    }
  } cb;
  cb.self = &query;
  cb.mask = layerMask;
  cb.out = &out;
  bt_->world.contactTest(&query, cb);
  // A collider is pushed once per contact point. Sorting puts its copies next to each other for
  // unique to remove.
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace engine
