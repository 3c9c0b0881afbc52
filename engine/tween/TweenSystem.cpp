#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
const GameObject* OwnerOf(const Object* o) {
  if (auto* g = dynamic_cast<const GameObject*>(o)) return g;
  if (auto* t = dynamic_cast<const Transform*>(o)) return t->gameObject();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject();
  return nullptr;
}
}  // namespace

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> core) {
  core->order = ++nextOrder_;
  pending_.push_back(std::move(core));
}

bool TweenSystem::LinkSaysKill(const detail::TweenCore& c) const {
  if (!c.hasLink || c.linkMode != TweenLink::KillOnDeactivate) return false;
  const GameObject* g = OwnerOf(c.link.GetObject());
  return g && !g->activeInHierarchy();
}

bool TweenSystem::LinkSaysPause(const detail::TweenCore& c) const {
  if (!c.hasLink || c.linkMode != TweenLink::PauseWhileInactive) return false;
  const GameObject* g = OwnerOf(c.link.GetObject());
  return g && !g->activeInHierarchy();
}

void TweenSystem::Step(float scaledDt, float unscaledDt) {
  active_.insert(active_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // Phase 1: every tween takes its value for this frame. Phase 2: the callbacks, in creation
  // order, so a completion handler sees all tweens that ended this frame at their end values.
  detail::Callbacks callbacks;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    detail::TweenCore& c = *active_[i];
    if (!c.alive() || c.owned) continue;
    if (c.TargetGone() || LinkSaysKill(c)) {
      c.killed = true;
      continue;
    }
    if (c.paused || LinkSaysPause(c)) continue;
    c.Advance(c.unscaled ? unscaledDt : scaledDt, callbacks);
  }
  for (auto& f : callbacks) f();
  std::erase_if(active_, [](const auto& c) {
    if (c->owned) return true;
    if (c->alive()) return false;
    c->Release();
    return true;
  });
}

int TweenSystem::KillAll(const Object* obj, bool complete) {
  if (!obj) return 0;
  const Object* alsoTransform = nullptr;
  if (auto* g = dynamic_cast<const GameObject*>(obj)) alsoTransform = g->transform();
  auto matches = [&](const detail::TweenCore& c) {
    const Object* t = c.hasTarget ? c.target.GetObject() : nullptr;
    const Object* l = c.hasLink ? c.link.GetObject() : nullptr;
    return (t && (t == obj || t == alsoTransform)) || (l && (l == obj || l == alsoTransform));
  };
  // Copy first: completing one may run callbacks that start or kill others.
  std::vector<std::shared_ptr<detail::TweenCore>> hit;
  for (auto* list : {&active_, &pending_})
    for (auto& c : *list)
      if (c->alive() && !c->owned && matches(*c)) hit.push_back(c);
  for (auto& c : hit) c->Kill(complete);
  return static_cast<int>(hit.size());
}

void TweenSystem::KillEverything() {
  for (auto* list : {&active_, &pending_})
    for (auto& c : *list) {
      c->killed = true;
      c->Release();
    }
  active_.clear();
  pending_.clear();
}

void TweenSystem::OnSceneUnloaded() {
  // A value tween with neither target nor link has no owner to notice it went away; its setter
  // most likely captured objects of the scene that was just destroyed.
  for (auto* list : {&active_, &pending_})
    for (auto& c : *list)
      if (!c->hasTarget && !c->hasLink) c->killed = true;
}

int TweenSystem::activeCount() const {
  int n = 0;
  for (auto* list : {&active_, &pending_})
    for (auto& c : *list)
      if (c->alive() && !c->owned) ++n;
  return n;
}

}  // namespace engine
