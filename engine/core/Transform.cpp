/*
 * Keeps a tree of nested poses in which a node stores position, rotation and scale relative to its
 * parent and works out its world pose on demand. Pose setters change the local values and call
 * MarkDirty, which raises a change count and flags the cached world matrix and rotation of the
 * node and its subtree as stale. The next read recurses up to the nearest ancestor with a valid
 * cache and refills the caches on the way back. World-space setters first convert their input into
 * the parent's space, so only local values are ever the source of truth. Const getters write the
 * caches too.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  if (r >= 360.f - 1e-4f) r = 0.f;  // 359.99998 reads as 0
  r += 0.f;                         // and -0 as 0
  return r;
}
}  // namespace

// The rightmost factor acts first, so Z turns the vector before X and Y. EulerFromQuat takes its
// formulas from this same product; change both together.
glm::quat QuatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; the matrix is Ry * Rx * Rz.
  const float m12 = m[2][1];
  // In this product m12 is -sin(x), so x comes out between -90 and 90 before wrapping: a pitch of
  // 120 reads back as 60 with y and z each turned by 180. The clamp stops rounding just past 1
  // from making asin return NaN.
  float x = std::asin(std::clamp(-m12, -1.f, 1.f));
  float y, z;
  if (std::abs(m12) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about 0.8 degrees of straight up or down, Y and Z turn about nearly the same axis and
    // only their combination is known. Z is set to 0 and Y takes it all: (90, 30, 10) reads back
    // as (90, 20, 0).
    z = 0.f;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& dir, const glm::vec3& up) {
  const float len = glm::length(dir);
  // A direction too short to normalize gives the identity rotation instead of NaN.
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = dir / len;
  glm::vec3 u = up;
  // An up vector parallel to f, or zero, gives no right axis, so another one is chosen. Looking
  // straight up with the default up uses -Z, which keeps right at +X.
  if (glm::length(glm::cross(u, f)) < 1e-5f) u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1);
  const glm::vec3 r = glm::normalize(glm::cross(u, f));
  // The given up need not be at right angles to f; this recomputed one is, so the three columns
  // form a pure rotation.
  const glm::vec3 u2 = glm::cross(f, r);
  glm::mat3 m(r, u2, f);
  return glm::normalize(glm::quat_cast(m));
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(i)];
}

// Both branches search linearly. A root its scene does not list reports 0.
int Transform::GetSiblingIndex() const {
  if (!parent_) {
    const auto& roots = owner_->scene()->roots();
    auto it = std::find(roots.begin(), roots.end(), owner_);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

// The index counts positions after the item has been taken out: moving A to 1 in A, B, C gives B,
// A, C. The clamp lets SetAsLastSibling pass a huge number to mean the end. No pose changes, so
// nothing is marked dirty.
void Transform::SetSiblingIndex(int index) {
  auto move = [&](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    const int n = static_cast<int>(list.size());
    index = std::clamp(index, 0, n);
    list.insert(list.begin() + index, item);
  };
  if (parent_)
    move(parent_->children_, this);
  else
    move(owner_->scene()->roots_, owner_);
}

// Takes the first child whose name matches at each level and never backtracks, so a second sibling
// of the same name is not searched. An empty path returns this transform, and a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// True for the transform itself as well, which is how SetParent also refuses to make a transform
// its own parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::RemoveChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: '" + owner_->name + "' cannot become a child of its own descendant");
    return;
  }
  // The world pose and the count depend on the old parent chain, so they are read before any link
  // changes.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  const uint32_t changes = changeCount();
  Scene* scene = owner_->scene();
  if (parent_)
    parent_->RemoveChild(this);
  else
    scene->OnRootChanged(owner_, false);
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    scene->OnRootChanged(owner_, true);
  // The count goes on from where it was under the old parent, so it changes below.
  ownChanges_ = changes - (parent_ ? parent_->changeCount() : 0u);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // Divides axis by axis: world scale 2 under a parent scale of 4 becomes local 0.5. An axis
    // where the parent's scale is 0 cannot be divided and takes the world value.
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
    localScale_ =
        glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed even when the local values are kept, because the new parent gives them a different
  // world pose.
  MarkDirty();
  owner_->UpdateActiveInHierarchy();
}

// The count rises before the early return, so a change is noticed even if nobody has read the pose
// since the last one. When both flags are already set, the subtree is stale too, and repeated
// moves between reads do not walk it again.
void Transform::MarkDirty() {
  ++ownChanges_;
  if (dirty_ && rotationDirty_) return;
  dirty_ = rotationDirty_ = true;
  MarkChildrenDirty();
}

void Transform::MarkChildrenDirty() {
  for (Transform* c : children_)
    if (!c->dirty_ || !c->rotationDirty_) {
      // Flags only: a child's own count stays as it is, since changeCount() already adds the
      // ancestors' counts.
      c->dirty_ = c->rotationDirty_ = true;
      c->MarkChildrenDirty();
    }
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(QuatFromEuler(d)); }

// Scales first, then rotates, then moves. Refreshing the parent on the way keeps the rule that a
// clean transform has clean ancestors, on which the shortcut in MarkDirty rests. The returned
// reference is to the cache, whose content changes at the next refresh.
const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }
// Multiplies the rotations themselves instead of extracting one from the matrix, so scale cannot
// distort the result. Normalizing keeps rounding from building up down a deep chain.
glm::quat Transform::rotation() const {
  if (rotationDirty_) {
    worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    rotationDirty_ = false;
  }
  return worldRotation_;
}
// A product per axis that ignores rotation, so it is only approximate for a rotated child of an
// unevenly scaled parent.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::LocalPositionOf(const glm::vec3& world) const {
  return parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.f)) : world;
}
glm::quat Transform::LocalRotationOf(const glm::quat& world) const {
  return parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = LocalPositionOf(p);
  MarkDirty();
}
void Transform::SetRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(LocalRotationOf(q));
  MarkDirty();
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  // Both conversions depend on the parent alone, so they can be done together and the subtree is
  // marked once.
  SetLocalPositionAndRotation(LocalPositionOf(p), LocalRotationOf(q));
}
glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(QuatFromEuler(d)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
void Transform::SetForward(const glm::vec3& dir) { SetRotation(LookRotation(dir)); }

void Transform::LookAt(const glm::vec3& p, const glm::vec3& worldUp) {
  const glm::vec3 d = p - position();
  // A target at this very position leaves the rotation alone, where LookRotation would reset it to
  // identity.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform* target, const glm::vec3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

// Local movement follows this transform's rotation but not its scale: turned 90 degrees about Y, a
// delta of (0, 0, 1) moves it one world unit along +X.
void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& e, bool worldSpace) {
  const glm::quat q = QuatFromEuler(e);
  // Multiplying on the left turns about the world axes, on the right about the transform's own.
  if (worldSpace)
    SetRotation(q * rotation());
  else
    SetLocalRotation(localRotation_ * q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.f));
}

}  // namespace engine
