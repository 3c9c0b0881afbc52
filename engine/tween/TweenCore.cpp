/*
 * Works out a tween's state for a given time and writes it to the target. RunTo subtracts the
 * delay, captures start values on its first pass and calls Seek, which applies an eased value or,
 * in a sequence, sends each started child through RunTo on its own time. Callbacks are only queued
 * there; a completing Kill runs its queue itself.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"

namespace engine::detail {
namespace {
const GameObject* OwnerOf(const Object* o) {
  if (auto* g = dynamic_cast<const GameObject*>(o)) return g;
  if (auto* t = dynamic_cast<const Transform*>(o)) return t->gameObject();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject();
  return nullptr;
}
bool Gone(const RefBase& r) {
  const Object* o = r.GetObject();
  if (!o || o->IsDestroyPending()) return true;
  // A component or transform counts as gone as soon as its GameObject is marked for destruction.
  const GameObject* g = OwnerOf(o);
  return g && g->IsDestroyPending();
}
}  // namespace

float TweenCore::Span() const {
  if (loops < 0) return std::numeric_limits<float>::infinity();
  return duration * static_cast<float>(loops);
}

bool TweenCore::TargetGone() const { return (hasTarget && Gone(target)) || (hasLink && Gone(link)); }

void TweenCore::Seek(float t, Callbacks& out) {
  if (isSequence) {
    for (Child& ch : children) {
      const float ct = t - ch.at;
      if (ct < 0.f) continue;
      if (!ch.core) {
        if (!ch.done) {
          ch.done = true;
          if (ch.callback) out.push_back(ch.callback);
        }
        continue;
      }
      ch.core->RunTo(ct, out);
    }
    return;
  }
  if (!apply) return;
  if (!(duration > 0.f)) {
    apply(1.f, 1.f);
    return;
  }
  int loop;
  float local;
  // The end is pinned to the last loop: with two loops of 2 s, t = 4 would otherwise floor to loop
  // 2 at its start.
  if (loops >= 0 && t >= Span()) {
    loop = loops - 1;
    local = duration;
  } else {
    loop = static_cast<int>(std::floor(t / duration));
    local = t - static_cast<float>(loop) * duration;
  }
  float p = local / duration;
  // Odd loops run backwards, so a yoyo with two loops ends at its start value.
  if (loopType == LoopType::Yoyo && (loop % 2) == 1) p = 1.f - p;
  apply(Evaluate(ease, p), p);
}

void TweenCore::RunTo(float t, Callbacks& out) {
  if (!alive()) return;
  if (TargetGone()) {
    killed = true;
    return;
  }
  const float ct = t - delay;
  if (ct < 0.f) return;
  if (!begun) {
    begun = true;
    if (begin) begin();
    if (onStart) out.push_back(onStart);
  }
  const bool done = loops >= 0 && ct >= Span();
  Seek(done ? Span() : ct, out);
  if (onUpdate) out.push_back(onUpdate);
  if (done) {
    finished = true;
    if (onComplete) out.push_back(onComplete);
  }
}

void TweenCore::Kill(bool complete) {
  if (!alive()) return;
  if (complete && !TargetGone()) {
    if (loops < 0) loops = 1;  // an endless tween completes at the end of one loop
    Callbacks out;
    // Infinite time passes any remaining delay, so a tween that has not begun still captures its
    // start and queues onStart.
    RunTo(std::numeric_limits<float>::infinity(), out);
    killed = true;
    for (auto& f : out) f();
    return;
  }
  killed = true;
}

void TweenCore::Release() {
  begin = nullptr;
  apply = nullptr;
  onStart = onUpdate = onComplete = nullptr;
  for (Child& ch : children)
    if (ch.core) ch.core->Release();
  children.clear();
}

}  // namespace engine::detail
