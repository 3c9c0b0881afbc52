#pragma once
// Private to engine/physics: conversions and tags shared by the files that talk to Bullet.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::bt {

// btCollisionObject::getUserIndex() says what getUserPointer() is.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

// Broadphase groups. Static volumes never pair with each other; triggers pair with everything.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kCharacterGroup = btBroadphaseProxy::CharacterFilter;
constexpr int kAll = btBroadphaseProxy::AllFilter;
constexpr int kStaticMask = kAll ^ (kStaticGroup | kCharacterGroup);

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

struct Pose {
  glm::vec3 p{0.f};
  glm::quat q{1.f, 0.f, 0.f, 0.f};
  btTransform ToBt() const { return btTransform(bt::ToBt(q), bt::ToBt(p)); }
  static Pose From(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }
  Pose operator*(const Pose& o) const { return {p + q * o.p, glm::normalize(q * o.q)}; }
  Pose Inverse() const {
    const glm::quat iq = glm::conjugate(q);
    return {iq * -p, iq};
  }
};

inline Pose ObjectPose(const Transform* t) { return {t->position(), t->rotation()}; }

// World pose of a collider's volume. Controllers stay upright whatever their object's rotation.
inline Pose ColliderPose(const Collider* c) {
  const Transform* t = c->transform();
  if (c->IsController()) return {t->TransformPoint(c->center), glm::quat(1.f, 0.f, 0.f, 0.f)};
  return {t->TransformPoint(c->center), t->rotation()};
}

btCollisionShape* NewShape(const ColliderShape& s);

// The collider behind a Bullet object; `childIndex` picks the part of a body with several colliders.
inline Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyTag) {
    const auto& list = static_cast<Rigidbody*>(o->getUserPointer())->colliders();
    if (list.size() == 1) return list[0];
    if (childIndex >= 0 && childIndex < static_cast<int>(list.size())) return list[static_cast<std::size_t>(childIndex)];
  }
  return nullptr;
}

inline GameObject* OwnerOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer())->gameObject();
  if (o->getUserIndex() == kBodyTag) return static_cast<Rigidbody*>(o->getUserPointer())->gameObject();
  return nullptr;
}

// Queries see colliders on the mask's layers that are not on their way out.
inline bool Accept(const Collider* c, int layerMask) {
  if (!c || c->IsDestroyPending()) return false;
  const GameObject* g = c->gameObject();
  if (!g || g->IsDestroyPending()) return false;
  return g->layer >= 0 && g->layer < 32 && (layerMask & int(1u << g->layer)) != 0;
}

}  // namespace engine::bt
