/*
 * Builds the layers and states an Animator plays. States and trigger targets are linked by name,
 * and the Animator looks the names up while playing, so a transition may name a state added later.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorState& AnimatorLayer::AddState(std::string state, float length, PoseFunction pose, bool loop) {
  return AddState(state, AnimationClip::Make(state, length, std::move(pose), loop));
}

AnimatorState& AnimatorLayer::AddState(std::string state, std::shared_ptr<const AnimationClip> clip) {
  // The first state becomes the default unless one was set beforehand.
  if (defaultState.empty()) defaultState = state;
  const int existing = Find(state);
  if (existing >= 0) {
    AnimatorState& s = states[static_cast<std::size_t>(existing)];
    // Adding a known name replaces only the clip; speed, next state and fade stay, and so does its
    // index.
    s.clip = std::move(clip);
    return s;
  }
  AnimatorState s;
  s.name = std::move(state);
  s.clip = std::move(clip);
  states.push_back(std::move(s));
  return states.back();
}

AnimatorLayer& AnimatorLayer::OnTrigger(std::string trigger, std::string toState, float fadeSeconds) {
  triggers.push_back({std::move(trigger), std::move(toState), fadeSeconds});
  return *this;
}

int AnimatorLayer::Find(std::string_view state) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name) {
  // Tests for the first layer before the other overload appends it.
  return AddLayer(std::move(name), layers.empty() ? 1.f : 0.f);
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, float defaultWeight) {
  AnimatorLayer l;
  l.name = std::move(name);
  l.defaultWeight = defaultWeight;
  layers.push_back(std::move(l));
  return layers.back();
}

}  // namespace engine
