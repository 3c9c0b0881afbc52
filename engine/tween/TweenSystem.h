#pragma once
// Runs the tweens of one scene. Created on first use by Scene::GetSystem<TweenSystem>().
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class TweenSystem final : public SceneSystem {
 public:
  explicit TweenSystem(Scene&) {}
  int Order() const override { return 100; }
  const char* ProfileName() const override { return "animation"; }
  void Update(float dt) override { Step(dt, Time::unscaledDeltaTime); }
  void OnSceneUnloaded() override;

  // Advances every tween: scaled ones by `scaledDt`, unscaled ones by `unscaledDt`.
  void Step(float scaledDt, float unscaledDt);
  int KillAll(const Object* obj, bool complete);
  void KillEverything();
  int activeCount() const;

  void Add(std::shared_ptr<detail::TweenCore> core);

 private:
  bool LinkSaysKill(const detail::TweenCore& c) const;
  bool LinkSaysPause(const detail::TweenCore& c) const;

  std::vector<std::shared_ptr<detail::TweenCore>> active_;
  std::vector<std::shared_ptr<detail::TweenCore>> pending_;  // start with the next Step
  uint64_t nextOrder_ = 0;
};

}  // namespace engine
