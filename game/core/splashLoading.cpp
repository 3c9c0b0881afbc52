/*
 * Adds up frame time and shows its share of fillDuration as the bar's fill, stopping once full.
 */
#include "game/core/splashLoading.h"

#include <algorithm>

#include "engine/core/Time.h"

void splashLoading::Update() {
  if (done_) return;
  timer += engine::Time::deltaTime;
  const float fill = fillDuration > 0.f ? std::clamp(timer / fillDuration, 0.f, 1.f) : 1.f;
  if (fillImage) fillImage->fillAmount = fill;
  if (timer >= fillDuration) done_ = true;
}
