/*
 * Builds a timeline as one tween core whose children, tweens and callbacks, are sorted by start
 * time. The core's duration doubles as the append position, and lastAppendAt remembers where Join
 * has to start. The timeline can grow only until the sequence begins.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Sequence Sequence::Create() {
  auto c = std::make_shared<detail::TweenCore>();
  c->isSequence = true;
  c->ease = Ease::Linear;
  return Sequence(Make(Scene::Current(), c));
}

bool Sequence::Add(float at, Tween t, bool isAppend) {
  auto seq = Lock();
  if (!seq) return false;
  if (seq->begun) {
    Log::Warning("Sequence: items must be added before the sequence begins");
    return false;
  }
  // A tween handle without a core still becomes a child of zero length, so a missing target does
  // not break the chain.
  detail::TweenCore::Child child;
  child.at = std::max(0.f, at);
  if (auto c = t.Lock()) {
    // A core can have only one driver, so one that is already owned or running is refused.
    if (c == seq || c->owned || c->begun || c->isSequence) {
      Log::Warning("Sequence: a tween that already runs, or a sequence, cannot be added");
      return false;
    }
    if (c->loops < 0) c->loops = 1;  // an endless child would never let the sequence end
    c->owned = true;
    child.core = c;
  }
  const float end = child.at + (child.core ? child.core->delay + child.core->Span() : 0.f);
  if (isAppend) seq->lastAppendAt = child.at;
  // Children stay sorted by start, so callbacks due in one frame run in timeline order.
  auto pos = std::upper_bound(seq->children.begin(), seq->children.end(), child.at,
                              [](float a, const auto& ch) { return a < ch.at; });
  seq->children.insert(pos, std::move(child));
  seq->duration = std::max(seq->duration, end);
  return true;
}

// Appending 0.5 s, an interval of 0.2 s and another 0.5 s starts the second tween at 0.7 and ends
// at 1.2; a Join then also starts at 0.7.
Sequence& Sequence::Append(Tween t) {
  if (auto seq = Lock()) Add(seq->duration, t, true);
  return *this;
}
Sequence& Sequence::Join(Tween t) {
  if (auto seq = Lock()) Add(seq->lastAppendAt, t, false);
  return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
  Add(at, t, false);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto seq = Lock(); seq && !seq->begun && seconds > 0.f) seq->duration += std::min(seconds, 1e6f);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  // lastAppendAt stays as it is, so a Join after a callback still pairs with the last appended
  // tween.
  if (auto seq = Lock()) InsertCallback(seq->duration, std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  auto seq = Lock();
  if (!seq || seq->begun) return *this;
  detail::TweenCore::Child child;
  child.at = std::max(0.f, at);
  child.callback = std::move(fn);
  seq->duration = std::max(seq->duration, child.at);
  // upper_bound inserts after equal start times, so callbacks at the same time keep the order they
  // were added in.
  auto pos = std::upper_bound(seq->children.begin(), seq->children.end(), child.at,
                              [](float a, const auto& ch) { return a < ch.at; });
  seq->children.insert(pos, std::move(child));
  return *this;
}

}  // namespace engine
