/*
 * Plays one clip at a time by name on the bones of its object. Enabling registers it with the
 * AnimationSystem, which then calls Tick every frame. Each Play is a CrossFade that restarts
 * track_; Tick advances that track, evaluates it into pose_ and lets binding_ write the pose to
 * the transforms.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void Animation::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("clip", clip);
  v("playAutomatically", playAutomatically);
}

void Animation::OnEnable() {
  if (GameObject* g = gameObject()) g->scene()->GetSystem<AnimationSystem>()->Register(this);
  if (playAutomatically && !clip.empty()) Play();
}

void Animation::OnDisable() {
  if (GameObject* g = gameObject())
    if (auto* sys = g->scene()->FindSystem<AnimationSystem>()) sys->Unregister(this);
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c) {
  if (!c) return;
  for (auto& existing : clips_)
    if (existing->name == c->name) {
      // Only the list changes: track_ is left as it is, so the new clip is heard of at the next
      // Play.
      existing = std::move(c);
      return;
    }
  clips_.push_back(std::move(c));
}

std::shared_ptr<const AnimationClip> Animation::Lookup(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name == name) return c;
  return nullptr;
}

const AnimationClip* Animation::GetClip(std::string_view name) const { return Lookup(name).get(); }

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view name) { return CrossFade(name, 0.f); }

bool Animation::CrossFade(std::string_view name, float fadeSeconds) {
  auto c = Lookup(name);
  if (!c) {
    Log::Warning("Animation on '" + this->name() + "': no clip \"" + std::string(name) + "\"");
    return false;
  }
  track_.Start(std::move(c), fadeSeconds);
  playing_ = true;
  return true;
}

// Bones keep the pose last written, and a later Play starts the clip over.
void Animation::Stop() { playing_ = false; }

bool Animation::IsPlaying(std::string_view name) const { return playing_ && track_.clip && track_.clip->name == name; }

void Animation::Tick(float dt) {
  if (!playing_) return;
  track_.Advance(dt);
  // A clip of 0.2 s entered with a fade of 0.5 s has ended long before the fade is done, so
  // ticking goes on until both are over.
  if (track_.ended() && !track_.fading()) playing_ = false;  // this last pass poses the end
  track_.Evaluate(nullptr, pose_, scratchA_, scratchB_);
  binding_.Apply(transform(), pose_);
}

}  // namespace engine
