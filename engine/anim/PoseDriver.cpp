/*
 * Plays clips and turns the resulting poses into bone transforms. A ClipTrack is started, advanced
 * by time steps and evaluated into a Pose, blending with the previous clip while a fade runs.
 * PoseBinding then finds the bones of its table under a root and writes the pose relative to their
 * rest. A rest pose is read before the binding first writes its bone, so repeated frames build on
 * the same base and do not add up.
 */
#include "engine/anim/PoseDriver.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
PoseContext ContextFor(const AnimationClip& c, float time, const Animator* params) {
  PoseContext ctx;
  ctx.length = c.length;
  ctx.animator = params;
  // A clip without length counts as finished, which also keeps the divisions below away from zero.
  if (c.length <= 0.f) {
    ctx.time = 0.f;
    ctx.normalized = 1.f;
  } else if (c.loop) {
    // fmod keeps the sign of its input, so negative times are raised to 0 first. Time 2.5 in a
    // clip of length 1 becomes 0.5.
    ctx.time = std::fmod(std::max(time, 0.f), c.length);
    ctx.normalized = ctx.time / c.length;
  } else {
    ctx.time = std::clamp(time, 0.f, c.length);  // an ended clip holds its last pose
    ctx.normalized = ctx.time / c.length;
  }
  return ctx;
}

Transform* FindByName(Transform* t, std::string_view name) {
  if (t->gameObject()->name == name) return t;
  for (Transform* c : t->children())
    if (Transform* f = FindByName(c, name)) return f;
  return nullptr;
}
}  // namespace

void ClipTrack::Start(std::shared_ptr<const AnimationClip> c, float fadeSeconds, float atTime) {
  // Only one outgoing clip is kept: starting again during a fade drops the older one and fades
  // from the current clip.
  if (fadeSeconds > 0.f && clip) {
    prev = clip;
    prevTime = time;
    fade = 0.f;
    fadeLength = fadeSeconds;
  } else {
    prev.reset();
    fadeLength = fade = 0.f;
  }
  clip = std::move(c);
  time = atTime;
}

void ClipTrack::Advance(float dt) {
  time += dt;
  if (prev) {
    prevTime += dt;
    // The fade moves forward even when the clips run backwards.
    fade += std::abs(dt);
    if (fade >= fadeLength) prev.reset();
  }
}

float ClipTrack::normalizedTime() const {
  if (!clip) return 0.f;
  if (clip->length <= 0.f) return 1.f;
  return time / clip->length;
}

void ClipTrack::Evaluate(const Animator* params, Pose& out, Pose& a, Pose& b) const {
  out.Clear();
  if (!clip) return;
  if (!fading()) {
    if (clip->pose) clip->pose(ContextFor(*clip, time, params), out);
    return;
  }
  a.Clear();
  b.Clear();
  if (prev->pose) prev->pose(ContextFor(*prev, prevTime, params), a);
  if (clip->pose) clip->pose(ContextFor(*clip, time, params), b);
  const float w = fadeLength > 0.f ? std::clamp(fade / fadeLength, 0.f, 1.f) : 1.f;
  Pose::CrossFade(a, b, w, out);
}

PoseBinding::PoseBinding(const PoseBinding& o) : table(o.table) {
  bones_.resize(o.bones_.size());
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const Bone& src = o.bones_[i];
    bones_[i].restKnown = src.restKnown || (src.resolved && src.t);
    bones_[i].restRotation = src.restRotation;
    bones_[i].restPosition = src.restPosition;
  }
}

void PoseBinding::Reset() { bones_.clear(); }

Transform* PoseBinding::Resolve(Transform* root, int i) {
  if (static_cast<int>(bones_.size()) <= i) bones_.resize(static_cast<std::size_t>(i) + 1);
  Bone& b = bones_[static_cast<std::size_t>(i)];
  if (!b.resolved) {
    // Marked before the search, so a missing bone is searched for once and not again until Reset.
    b.resolved = true;
    const std::string& name = table.name(i);
    Transform* t = name.empty() ? root : FindByName(root, name);
    b.t = t;
    if (t && !b.restKnown) {
      b.restRotation = t->localRotation();
      b.restPosition = t->localPosition();
    }
  }
  return b.t.get();
}

void PoseBinding::Apply(Transform* root, const Pose& pose) {
  if (!root) return;
  const int n = table.size();
  for (int i = 0; i < n; ++i) {
    const bool has = pose.Has(i);
    // Bones that are neither posed now nor were posed by the last call are left alone.
    if (!has && (i >= static_cast<int>(bones_.size()) || !bones_[static_cast<std::size_t>(i)].posed)) continue;
    Transform* t = Resolve(root, i);
    if (!t) continue;
    // Taken after Resolve, which can grow bones_ and so move its elements.
    Bone& b = bones_[static_cast<std::size_t>(i)];
    if (has) {
      const BonePose& p = pose.Get(i);
      t->SetLocalPositionAndRotation(b.restPosition + p.offset, glm::normalize(b.restRotation * p.rotation));
      b.posed = true;
    } else {
      t->SetLocalPositionAndRotation(b.restPosition, b.restRotation);
      b.posed = false;
    }
  }
}

}  // namespace engine
