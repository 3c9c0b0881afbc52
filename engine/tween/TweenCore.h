#pragma once
// Internals shared by Tween, Sequence and TweenSystem. Not for game code.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

// What a tween's link object does to it (see Tween::SetLink).
enum class TweenLink {
  KillOnDestroy,       // dies with the object (always true of a transform tween's own target)
  PauseWhileInactive,  // also holds still while the object is inactive in the hierarchy
  KillOnDeactivate,    // also dies when the object becomes inactive
};

enum class LoopType { Restart, Yoyo };

namespace detail {

using Callbacks = std::vector<std::function<void()>>;

struct TweenCore {
  // Set by the builder: capture start values when the tween begins, then write eased values.
  std::function<void()> begin;
  std::function<void(float eased, float linear)> apply;

  RefBase target;  // the animated object (a Transform), or empty for value tweens
  bool hasTarget = false;
  RefBase link;
  bool hasLink = false;
  TweenLink linkMode = TweenLink::KillOnDestroy;

  float duration = 0.f;
  float delay = 0.f;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool paused = false;
  std::function<void()> onStart, onUpdate, onComplete;

  // A sequence drives its children on its own clock; `at` is a child's start on that clock.
  bool isSequence = false;
  struct Child {
    std::shared_ptr<TweenCore> core;  // null for a callback
    std::function<void()> callback;
    float at = 0.f;
    bool done = false;
  };
  std::vector<Child> children;
  float lastAppendAt = 0.f;

  float clock = 0.f;  // seconds since creation, delay included
  bool begun = false, finished = false, killed = false;
  bool owned = false;  // driven by a sequence, not by the system
  uint64_t order = 0;

  bool alive() const { return !finished && !killed; }
  float Span() const;  // length of all loops after the delay; infinite for endless loops
  bool TargetGone() const;
  // Brings the tween to `t` seconds since its creation. Callbacks are queued, not run, so that
  // every tween of a frame has its value before any callback of that frame looks at it.
  void RunTo(float t, Callbacks& out);
  void Advance(float dt, Callbacks& out) { RunTo(clock += dt, out); }
  // Ends the tween now; with `complete` its end value is applied and callbacks run at once.
  void Kill(bool complete);
  // Drops everything the callbacks and setters captured; the tween must be dead.
  void Release();

 private:
  void Seek(float t, Callbacks& out);
};

}  // namespace detail
}  // namespace engine
