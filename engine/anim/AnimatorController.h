#pragma once
// What an Animator can play: layers of named states, each state a clip (length + pose
// function). Built once in code and shared, read-only, by every animator that uses it:
//
//   auto c = std::make_shared<AnimatorController>();
//   auto& base = c->AddLayer("Base");
//   base.AddState("Walk", 1.f, Poses::Locomotion("Speed"), /*loop=*/true);  // first state: default
//   base.AddState("Reach", 2.5f, Poses::Reach(ReachHeight::High)).Then("Walk", 0.25f);
//   c->AddLayer("Carry", 0.f).AddState("Carry", 1.f, Poses::Carry(), true);
//
// Layer 0 always plays at full weight; higher layers override the bones they pose, by weight.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.f;
  std::string next;  // a clip without loop moves on to this state when it ends
  float nextFade = 0.2f;

  AnimatorState& Then(std::string state, float fadeSeconds = 0.2f) {
    next = std::move(state);
    nextFade = fadeSeconds;
    return *this;
  }
  AnimatorState& Speed(float s) {
    speed = s;
    return *this;
  }
};

struct AnimatorTriggerTransition {
  std::string trigger;
  std::string to;
  float fade = 0.2f;
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.f;
  std::string defaultState;  // the first state added unless set
  std::vector<AnimatorState> states;
  std::vector<AnimatorTriggerTransition> triggers;

  // The returned reference is valid until the next state is added.
  AnimatorState& AddState(std::string state, float length, PoseFunction pose, bool loop = false);
  AnimatorState& AddState(std::string state, std::shared_ptr<const AnimationClip> clip);
  // From any state of the layer, when the trigger is set (the trigger is used up).
  AnimatorLayer& OnTrigger(std::string trigger, std::string toState, float fadeSeconds = 0.2f);
  int Find(std::string_view state) const;
};

class AnimatorController {
 public:
  std::vector<AnimatorLayer> layers;
  // Layer 0 defaults to weight 1, later layers to 0. Valid until the next layer is added.
  AnimatorLayer& AddLayer(std::string name);
  AnimatorLayer& AddLayer(std::string name, float defaultWeight);
};

}  // namespace engine
