/*
 * Paints a set of renderers one colour, either on a direct call or from three sliders while the
 * editor panel is active. Closing the editor stops the per-frame repaint, so the last colour
 * applied stays.
 */
#include "game/core/ToviCustomColor.h"

#include "engine/render/MeshRenderer.h"

void ToviCustomColor::SetRenders(const std::vector<engine::MeshRenderer*>& renders) {
  Renders.assign(renders.begin(), renders.end());
}

void ToviCustomColor::Apply(const glm::vec4& colour) {
  // Each renderer has one material here, which is the one that takes the colour.
  for (engine::MeshRenderer* r : Renders) {
    if (!r) continue;
    r->material.SetColor("_Color", colour);
    r->material.color = colour;
  }
}

void ToviCustomColor::LateUpdate() {
  if (!editorPanel || !editorPanel->activeInHierarchy()) return;
  // A slider that is not set gives 0 for its channel; alpha is fixed at 1.
  auto channel = [](const engine::Ref<engine::Slider>& s) { return s ? s->value() : 0.f; };
  const glm::vec4 colour(channel(ValueR), channel(ValueG), channel(ValueB), 1.f);
  Apply(colour);
  if (swatch) swatch->color = colour;
}

void ToviCustomColor::BackOriginal() {
  for (const auto& g : {PlayerPanel, ComputePanel, WorkCustomizePanel})
    if (g) g->SetActive(true);
  if (editorPanel) editorPanel->SetActive(false);
}
