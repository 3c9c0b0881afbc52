#include "game/core/HomeLoading.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/core/ToviBackend.h"

void HomeLoading::Update() {
  if (isLoadingComplete) {
    // Every frame until the change takes effect at the end of one.
    Tovimont::ToviBackend::LoadSceneMode(Tovimont::SceneLoadMode::next);
    return;
  }
  timer += engine::Time::deltaTime;
  const float fill = fillDuration > 0.f ? std::clamp(timer / fillDuration, 0.f, 1.f) : 1.f;
  if (fillImage) fillImage->fillAmount = fill;
  if (timer >= fillDuration) isLoadingComplete = true;
}
