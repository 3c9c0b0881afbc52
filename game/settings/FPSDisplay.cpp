#include "game/settings/FPSDisplay.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"

void FPSDisplay::Update() {
  deltaTime += (engine::Time::unscaledDeltaTime - deltaTime) * 0.1f;
  // No frame time measured yet: nothing sensible to show.
  if (!fpsText || deltaTime <= 0.f) return;
  fpsText->text = "FPS: " + std::to_string(std::lround(1.f / deltaTime));
}
