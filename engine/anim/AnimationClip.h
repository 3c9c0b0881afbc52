#pragma once
// Procedural animation clips. A clip has a length and a pose function that, given the time in
// the clip, writes rotations and offsets of named bones (child transforms) relative to their
// rest pose. No keyframe data: figures are low-poly and their motion is computed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Animator;

// A bone name known to the whole program: pose functions that run every frame name their bones
// with these, so a pose finds its bone without comparing names.
class BoneName {
 public:
  explicit BoneName(std::string_view name);
  int id() const { return id_; }
  const std::string& str() const;

 private:
  int id_;
};

// Bone names seen by one animator or animation; poses refer to bones through it.
class BoneTable {
 public:
  int Index(std::string_view name);  // adds unknown names
  int Index(const BoneName& name) {
    const auto id = static_cast<std::size_t>(name.id());
    if (id < byName_.size() && byName_[id] >= 0) return byName_[id];
    return Remember(name);
  }
  int Find(std::string_view name) const;
  const std::string& name(int i) const { return names_[static_cast<std::size_t>(i)]; }
  int size() const { return static_cast<int>(names_.size()); }

 private:
  int Remember(const BoneName& name);
  std::vector<std::string> names_;
  std::vector<int> byName_;  // BoneName id -> index, -1 where not seen yet
};

struct BonePose {
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // applied after the rest rotation
  glm::vec3 offset{0.f};                   // added to the rest position (parent space)
};

// A set of bone poses; bones not mentioned stay at rest.
class Pose {
 public:
  explicit Pose(BoneTable* table = nullptr) : table_(table) {}
  void SetTable(BoneTable* t) { table_ = t; }

  // Rotations compose when a bone is rotated twice in one pose.
  void Rotate(std::string_view bone, const glm::vec3& eulerDegrees);
  void Rotate(std::string_view bone, const glm::quat& q);
  void Move(std::string_view bone, const glm::vec3& offset);
  void Rotate(const BoneName& bone, const glm::vec3& eulerDegrees);
  void Rotate(const BoneName& bone, const glm::quat& q);
  void Move(const BoneName& bone, const glm::vec3& offset);

  void Clear();
  bool Has(int bone) const {
    return bone >= 0 && bone < static_cast<int>(set_.size()) && set_[static_cast<std::size_t>(bone)];
  }
  const BonePose& Get(int bone) const { return bones_[static_cast<std::size_t>(bone)]; }
  int size() const { return static_cast<int>(bones_.size()); }

  // Cross-fade from `a` to `b` by w: bones in only one of them fade from or to rest.
  static void CrossFade(const Pose& a, const Pose& b, float w, Pose& out);
  // Layers `top` over this pose by weight w; bones `top` does not mention are left alone.
  void Overlay(const Pose& top, float w);

 private:
  BonePose& Slot(std::string_view bone);
  BonePose& Slot(const BoneName& bone);
  BonePose& Slot(int i);
  BoneTable* table_;
  std::vector<BonePose> bones_;
  std::vector<uint8_t> set_;
};

struct PoseContext {
  float time = 0.f;        // seconds into the clip (wrapped for looping clips)
  float normalized = 0.f;  // 0..1 through the clip
  float length = 1.f;
  const Animator* animator = nullptr;  // parameters; null for the Animation component
  float Param(std::string_view name) const;
};

using PoseFunction = std::function<void(const PoseContext&, Pose&)>;

struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds
  bool loop = false;
  PoseFunction pose;

  static std::shared_ptr<const AnimationClip> Make(std::string name, float length, PoseFunction pose,
                                                   bool loop = false);
};

}  // namespace engine
