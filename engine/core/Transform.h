#pragma once
// Position, rotation and scale of a GameObject within its parent, and the hierarchy itself.
// Convention: +Y up, +Z forward, +X right; Euler angles in degrees applied Z, then X, then Y.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Transform final : public Object {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // Hierarchy
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // A descendant by slash-separated path of names ("Panel/Button/Text").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  Transform* root();

  // Local pose
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  // Both at once: the descendants hear of the move once.
  void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World pose
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  void SetForward(const glm::vec3& dir);

  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
  void LookAt(const Transform* target, const glm::vec3& worldUp = {0, 1, 0});
  void Translate(const glm::vec3& delta, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

  // Changes whenever the world pose of this transform changes (also through a parent).
  uint32_t changeCount() const {
    uint32_t n = 0;
    for (const Transform* t = this; t; t = t->parent_) n += t->ownChanges_;
    return n;
  }

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  void MarkChildrenDirty();
  void RemoveChild(Transform* child);
  // A world position or rotation in the parent's space (the same when there is no parent).
  glm::vec3 LocalPositionOf(const glm::vec3& world) const;
  glm::quat LocalRotationOf(const glm::quat& world) const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  mutable glm::mat4 world_{1.f};
  // A dirty transform's descendants are all dirty, so marking stops at the first dirty child.
  mutable bool dirty_ = true;
  mutable bool rotationDirty_ = true;  // the same rule for the world rotation below
  mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  // Moves of this transform itself; changeCount() adds those of the ancestors, so a move marks
  // nothing below it but the matrices it makes stale.
  uint32_t ownChanges_ = 0;
};

// Euler helpers with the engine's convention (degrees, Z then X then Y, read back in [0, 360)).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);
// Rotation whose forward (+Z) points along dir.
glm::quat LookRotation(const glm::vec3& dir, const glm::vec3& up = {0, 1, 0});

}  // namespace engine
