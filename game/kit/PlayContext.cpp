/*
 * Builds the play scene from one growing list of callbacks and keeps the name lookups that those
 * callbacks fill and read. Registering only appends; Run picks the smallest unfinished entry by
 * step, layer and registration order, calls it, then searches again. Entries that come too late,
 * and repeated names of buttons or target kinds, end in Fail, which logs and throws.
 */
#include "game/kit/PlayContext.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void NamedButtons::Add(std::string_view name, engine::Button* button) {
  if (std::any_of(buttons_.begin(), buttons_.end(), [&](const auto& e) { return e.first == name; }))
    PlayContext::Fail("two buttons are named " + std::string(name));
  buttons_.emplace_back(std::string(name), button);
}

engine::Button* NamedButtons::Find(std::string_view name) const {
  for (const auto& [n, b] : buttons_)
    if (n == name) return b;
  return nullptr;
}

HintTargets::Target HintTargets::Fixed(engine::GameObject* object) {
  const engine::Ref<engine::GameObject> r(object);
  return [r] { return r.get(); };
}

void HintTargets::Add(std::string_view kind, Target target) {
  for (const auto& [k, t] : targets_)
    if (k == kind) PlayContext::Fail("two hint targets are named " + std::string(kind));
  targets_.emplace_back(std::string(kind), std::move(target));
}

HintTargets::Target HintTargets::Find(std::string_view kind) const {
  for (const auto& [k, t] : targets_)
    if (k == kind) return t;
  return {};
}

void HintTargets::AddMarker(std::string_view button, engine::GameObject* marker) {
  // Repeats are not refused here; Marker returns the first one added for a button.
  markers_.emplace_back(std::string(button), marker);
}

engine::GameObject* HintTargets::Marker(std::string_view button) const {
  for (const auto& [b, m] : markers_)
    if (b == button) return m;
  return nullptr;
}

void PlayContext::Fail(const std::string& what) {
  engine::Log::Error("Play scene: " + what);
  throw HandleError("play scene: " + what);
}

PlayContext::PlayContext(engine::Scene& s, const ShopPlan& p, const SceneLook& l) : scene(s), plan(p), look(l) {}

bool PlayContext::Entry::Before(const Entry& o) const {
  return std::tie(step, layer, order) < std::tie(o.step, o.layer, o.order);
}

void PlayContext::Add(Step step, int layer, Fn fn) {
  // The list's size serves as the order number and settles ties, so an entry added by a running
  // one of the same step and layer comes after it. While the Messages layer is built, Hints can
  // still be added but TouchAreas cannot.
  Entry e{step, layer, static_cast<int>(entries_.size()), std::move(fn)};
  // A step whose turn has passed would never run in its place.
  if ((running_ && e.Before(*running_)) || (started_ && step < reached_)) Fail("a step registered after its turn");
  entries_.push_back(std::move(e));
}

void PlayContext::On(Step step, Fn fn) { Add(step, 0, std::move(fn)); }

void PlayContext::OnHud(HudLayer layer, Fn fn) { Add(Step::Hud, static_cast<int>(layer), std::move(fn)); }

void PlayContext::Run(Step last) {
  started_ = true;
  for (;;) {
    // The first entry in order that has not run; entries may be added while one runs.
    std::size_t next = entries_.size();
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (!entries_[i].done && entries_[i].step <= last &&
          (next == entries_.size() || entries_[i].Before(entries_[next])))
        next = i;
    if (next == entries_.size()) break;
    // Marked before the call, so a later Run passes over an entry that threw.
    entries_[next].done = true;
    Entry current = entries_[next];  // entries_ may grow while it runs
    // Points at the local copy, so it must be cleared before that copy goes, also on an exception.
    running_ = &current;
    try {
      current.fn(*this);
    } catch (...) {
      running_ = nullptr;
      throw;
    }
    running_ = nullptr;
  }
  // Moves forward only: Run(Step::Hub) makes it Wire, and a later Run(Step::Hud) leaves it there.
  if (static_cast<int>(last) + 1 > static_cast<int>(reached_)) reached_ = static_cast<Step>(static_cast<int>(last) + 1);
}

}  // namespace game
