#pragma once
// A timeline of tweens, intervals and callbacks played as one tween. Tweens handed to a
// sequence are driven by it from then on (add them before the sequence begins). A child whose
// target is destroyed is dropped; the rest of the timeline plays on. Sequences do not loop.
// Like a value tween, a sequence without a link (SetLink) ends when the scene is replaced.
//
//   Sequence s = Sequence::Create();
//   s.Append(Tween::Move(t, a, 0.5f)).AppendInterval(0.2f).Append(Tween::Move(t, b, 0.5f));
//   s.Join(Tween::Scale(t, 2.f, 0.5f)).AppendCallback([] { ... });
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;
  // An empty sequence in the current scene.
  static Sequence Create();

  Sequence& Append(Tween t);  // after everything so far
  Sequence& Join(Tween t);    // together with the last appended item
  Sequence& Insert(float at, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  explicit Sequence(Tween t) : Tween(t) {}
  bool Add(float at, Tween t, bool isAppend);
};

}  // namespace engine
