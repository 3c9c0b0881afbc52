#pragma once
// A simple clip player: named clips, one playing at a time (with an optional cross-fade).
// A clip that ends holds its last pose, and the bones are left alone until the next Play.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/PoseDriver.h"
#include "engine/core/Component.h"

namespace engine {

class Animation final : public Component {
  TOVI_COMPONENT(Animation)
 public:
  Animation() = default;
  // A copy shares the clips and starts idle on its own bones.
  Animation(const Animation& o)
      : Component(o), clip(o.clip), playAutomatically(o.playAutomatically), clips_(o.clips_), binding_(o.binding_) {}

  std::string clip;  // played by Play() and, with playAutomatically, when it becomes live
  bool playAutomatically = false;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // Adds a clip, replacing one of the same name.
  void AddClip(std::shared_ptr<const AnimationClip> c);
  const AnimationClip* GetClip(std::string_view name) const;
  int clipCount() const { return static_cast<int>(clips_.size()); }

  // Restarts the clip; false (and a warning) for an unknown name.
  bool Play();
  bool Play(std::string_view name);
  bool CrossFade(std::string_view name, float fadeSeconds);
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const;

  void Tick(float dt);  // the AnimationSystem calls this

 private:
  std::shared_ptr<const AnimationClip> Lookup(std::string_view name) const;
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  ClipTrack track_;
  bool playing_ = false;
  PoseBinding binding_;
  Pose pose_{&binding_.table}, scratchA_{&binding_.table}, scratchB_{&binding_.table};
};

}  // namespace engine
