/*
 * Keeps unowned pointers to the enabled components and ticks each once per Step, Animators before
 * Animations, so an Animation posing the same bones has the last word.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

void AnimationSystem::Register(Animator* a) {
  // A second entry for the same component would advance its time twice a frame.
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}
void AnimationSystem::Unregister(Animator* a) { std::erase(animators_, a); }
void AnimationSystem::Register(Animation* a) {
  if (std::find(animations_.begin(), animations_.end(), a) == animations_.end()) animations_.push_back(a);
}
void AnimationSystem::Unregister(Animation* a) { std::erase(animations_, a); }

void AnimationSystem::Step(float scaledDt, float unscaledDt) {
  // Ticking poses transforms only; it never enables, disables or destroys anything.
  for (Animator* a : animators_) a->Tick(a->unscaledTime ? unscaledDt : scaledDt);
  for (Animation* a : animations_) a->Tick(scaledDt);
}

}  // namespace engine
