/*
 * Bone names are interned into process-wide integer ids, a table gives each bone a slot index, and
 * a pose keeps a rotation and offset per slot with a flag for slots in use. Rotate and Move reach
 * their bone through Slot, which starts an unused one at rest, then add to what is there.
 * CrossFade and Overlay pair slots by index, not by name, so the poses they blend must number
 * their bones alike.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
struct BoneNames {
  std::mutex mutex;
  // Growing a deque at its end leaves references to its elements valid, so str() can return one
  // that outlives the lock.
  std::deque<std::string> names;  // stable addresses
};
BoneNames& Names() {
  static BoneNames names;
  return names;
}

// Euler angles with one axis turned are a single rotation (the others are exactly identity), and
// most pose functions turn a bone about one axis.
glm::quat EulerRotation(const glm::vec3& d) {
  // The zero vector also lands here and gives the identity.
  if (d.y == 0.f && d.z == 0.f) return glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
  if (d.x == 0.f && d.y == 0.f) return glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
  if (d.x == 0.f && d.z == 0.f) return glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
  return QuatFromEuler(d);
}
}  // namespace

BoneName::BoneName(std::string_view name) {
  BoneNames& n = Names();
  std::lock_guard lock(n.mutex);
  for (std::size_t i = 0; i < n.names.size(); ++i)
    if (n.names[i] == name) {
      id_ = static_cast<int>(i);
      return;
    }
  n.names.emplace_back(name);
  id_ = static_cast<int>(n.names.size()) - 1;
}

const std::string& BoneName::str() const {
  BoneNames& n = Names();
  std::lock_guard lock(n.mutex);
  return n.names[static_cast<std::size_t>(id_)];
}

// Caches the slot under the name's global id; ids this table has not met hold -1. With two
// entries, id 5 grows the cache to six and leaves 2 to 4 at -1.
int BoneTable::Remember(const BoneName& name) {
  const int i = Index(std::string_view(name.str()));
  const auto id = static_cast<std::size_t>(name.id());
  if (byName_.size() <= id) byName_.resize(id + 1, -1);
  byName_[id] = i;
  return i;
}

int BoneTable::Find(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

int BoneTable::Index(std::string_view name) {
  const int i = Find(name);
  if (i >= 0) return i;
  // Names are only appended, so indices already handed out or cached stay right.
  names_.emplace_back(name);
  return static_cast<int>(names_.size()) - 1;
}

// The reference points into a vector: a later call that grows the pose invalidates it.
BonePose& Pose::Slot(int i) {
  const auto n = static_cast<std::size_t>(i) + 1;
  if (bones_.size() < n) {
    bones_.resize(n);
    set_.resize(n, 0);
  }
  auto& b = bones_[static_cast<std::size_t>(i)];
  if (!set_[static_cast<std::size_t>(i)]) {
    set_[static_cast<std::size_t>(i)] = 1;
    // Clear drops only the flags, so values from the previous use must be wiped here.
    b = BonePose{};
  }
  return b;
}

BonePose& Pose::Slot(std::string_view bone) {
  static thread_local BoneTable orphan;  // a pose without a table writes nowhere that matters
  return Slot((table_ ? table_ : &orphan)->Index(bone));
}

BonePose& Pose::Slot(const BoneName& bone) {
  static thread_local BoneTable orphan;
  return Slot((table_ ? table_ : &orphan)->Index(bone));
}

void Pose::Rotate(std::string_view bone, const glm::vec3& euler) { Rotate(bone, EulerRotation(euler)); }
void Pose::Rotate(const BoneName& bone, const glm::vec3& euler) { Rotate(bone, EulerRotation(euler)); }

void Pose::Rotate(const BoneName& bone, const glm::quat& q) {
  BonePose& b = Slot(bone);
  // Multiplying on the right turns the bone about its already rotated axes, so the order of calls
  // matters.
  b.rotation = glm::normalize(b.rotation * q);
}

void Pose::Move(const BoneName& bone, const glm::vec3& offset) { Slot(bone).offset += offset; }

void Pose::Rotate(std::string_view bone, const glm::quat& q) {
  BonePose& b = Slot(bone);
  b.rotation = glm::normalize(b.rotation * q);
}

void Pose::Move(std::string_view bone, const glm::vec3& offset) { Slot(bone).offset += offset; }

void Pose::Clear() { std::fill(set_.begin(), set_.end(), 0); }

void Pose::CrossFade(const Pose& a, const Pose& b, float w, Pose& out) {
  // This comes before the inputs are read, so out must be neither a nor b.
  out.Clear();
  const int n = std::max(a.size(), b.size());
  const BonePose rest;
  for (int i = 0; i < n; ++i) {
    if (!a.Has(i) && !b.Has(i)) continue;
    // A bone only one pose has blends with rest: offset 2 in a alone, at w 0.25, gives 1.5.
    const BonePose& x = a.Has(i) ? a.Get(i) : rest;
    const BonePose& y = b.Has(i) ? b.Get(i) : rest;
    BonePose& o = out.Slot(i);
    o.rotation = glm::normalize(glm::slerp(x.rotation, y.rotation, w));
    o.offset = glm::mix(x.offset, y.offset, w);
  }
}

void Pose::Overlay(const Pose& top, float w) {
  const BonePose rest;
  for (int i = 0; i < top.size(); ++i) {
    if (!top.Has(i)) continue;
    // Copied, because Slot may reallocate the storage.
    const BonePose base = Has(i) ? Get(i) : rest;
    BonePose& o = Slot(i);
    o.rotation = glm::normalize(glm::slerp(base.rotation, top.Get(i).rotation, w));
    o.offset = glm::mix(base.offset, top.Get(i).offset, w);
  }
}

float PoseContext::Param(std::string_view name) const { return animator ? animator->GetFloat(name) : 0.f; }

std::shared_ptr<const AnimationClip> AnimationClip::Make(std::string name, float length, PoseFunction pose, bool loop) {
  auto c = std::make_shared<AnimationClip>();
  c->name = std::move(name);
  // A negative or NaN length also becomes 0.
  c->length = length > 0.f ? length : 0.f;
  c->loop = loop;
  c->pose = std::move(pose);
  return c;
}

}  // namespace engine
