#pragma once
// Shared machinery of Animator and Animation: playing clips with cross-fades, and writing the
// resulting pose onto the bones found under the animated object.
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// One clip playing, possibly fading in over the previous one.
struct ClipTrack {
  std::shared_ptr<const AnimationClip> clip, prev;
  float time = 0.f, prevTime = 0.f;
  float fade = 0.f, fadeLength = 0.f;

  void Start(std::shared_ptr<const AnimationClip> c, float fadeSeconds, float atTime = 0.f);
  void Advance(float dt);
  bool fading() const { return prev && fade < fadeLength; }
  bool ended() const { return clip && !clip->loop && time >= clip->length; }
  float normalizedTime() const;  // grows past 1 for a clip that has ended, like a clock
  // Writes the track's pose into `out` (scratch is a work buffer).
  void Evaluate(const Animator* params, Pose& out, Pose& scratchA, Pose& scratchB) const;
};

// Bones by name under a root transform, with their rest poses taken at first sight.
class PoseBinding {
 public:
  PoseBinding() = default;
  // A copy (the binding of an Instantiate copy) finds its own bones but keeps the rest poses
  // the original saw, so a copy made while the original was posed still rests correctly.
  PoseBinding(const PoseBinding& o);
  PoseBinding& operator=(const PoseBinding&) = delete;

  BoneTable table;
  // Writes the pose: rest * rotation, rest + offset. Bones posed before but absent now go back
  // to rest, so a clip that lets go of a bone does not leave it bent.
  void Apply(Transform* root, const Pose& pose);
  // Forget bones and rest poses (after a copy, or when the hierarchy was rebuilt).
  void Reset();

 private:
  struct Bone {
    Ref<Transform> t;
    glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 restPosition{0.f};
    bool resolved = false;
    bool restKnown = false;
    bool posed = false;
  };
  Transform* Resolve(Transform* root, int i);
  std::vector<Bone> bones_;
};

}  // namespace engine
