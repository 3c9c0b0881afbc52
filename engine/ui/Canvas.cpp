/*
 * Registers canvases with the scene's UiSystem while enabled and works out their scale and size.
 * Screen canvases derive both from the current window on each call, so a resize needs no notice;
 * world canvases use a scale of 1 and their own size.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Fields(FieldVisitor& v) {
  UiComponent::Fields(v);
  v("renderMode", renderMode);
  v("sortOrder", sortOrder);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("minFontPixels", minFontPixels);
  v("safeArea", safeArea);
  v("worldCanvasSize", worldCanvasSize);
  v("worldSize", worldSize);
}

void Canvas::OnEnable() {
  if (Scene* s = gameObject()->scene()) s->GetSystem<UiSystem>()->RegisterCanvas(this);
}

void Canvas::OnDisable() {
  // Looks the system up without requiring it, as there may be none left to unregister from.
  if (Scene* s = gameObject()->scene())
    if (UiSystem* ui = s->FindSystem<UiSystem>()) ui->UnregisterCanvas(this);
}

// Blends in log space, so doubling and halving cancel out. A 3840x1080 window against 1920x1080 at
// match 0.5 has logs 1 and 0, giving 2^0.5, about 1.41.
float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  // Guards the logarithms and the division in size().
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.f;
  match = std::fmin(1.f, std::fmax(0.f, match));
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  return std::exp2(lw + (lh - lw) * match);
}

float Canvas::scaleFactor() const {
  if (renderMode == CanvasRenderMode::WorldSpace) return 1.f;
  return ScaleFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, referenceResolution,
                  matchWidthOrHeight);
}

glm::vec2 Canvas::size() const {
  if (renderMode == CanvasRenderMode::WorldSpace) return worldCanvasSize;
  return glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / scaleFactor();
}

}  // namespace engine
