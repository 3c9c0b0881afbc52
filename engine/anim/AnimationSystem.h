#pragma once
// Advances the scene's live Animator and Animation components once a frame, after the
// behaviours' Update (so a state played in Update shows in the same frame).
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Animator;
class Animation;

class AnimationSystem final : public SceneSystem {
 public:
  explicit AnimationSystem(Scene&) {}
  int Order() const override { return 110; }  // after tweens, which may move the same figures
  const char* ProfileName() const override { return "animation"; }
  void Update(float dt) override { Step(dt, Time::unscaledDeltaTime); }
  void Step(float scaledDt, float unscaledDt);

  void Register(Animator* a);
  void Unregister(Animator* a);
  void Register(Animation* a);
  void Unregister(Animation* a);

 private:
  std::vector<Animator*> animators_;  // live ones; each leaves in its OnDisable
  std::vector<Animation*> animations_;
};

}  // namespace engine
