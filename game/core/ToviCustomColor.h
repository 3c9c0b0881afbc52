#pragma once
// The renderers that take the shop's colour (walls and trim), and the colour editor: while the
// editor is shown, the three sliders' colour is applied to them after every frame.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace engine {
class MeshRenderer;
}

class ToviCustomColor : public engine::Behaviour {
  TOVI_COMPONENT(ToviCustomColor)

 public:
  engine::Ref<engine::Slider> ValueR, ValueG, ValueB;
  engine::Ref<engine::GameObject> PlayerPanel, ComputePanel, WorkCustomizePanel;
  std::vector<engine::Ref<engine::MeshRenderer>> Renders;
  engine::Ref<engine::GameObject> editorPanel;  // the colour editor itself
  engine::Ref<engine::Image> swatch;            // the editor's preview of the colour

  void SetRenders(const std::vector<engine::MeshRenderer*>& renders);
  void LateUpdate() override;
  // Closes the colour editor and brings back the panels it hid.
  void BackOriginal();
  // Sets every renderer's colour (the second material where there are several).
  void Apply(const glm::vec4& colour);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("ValueR", ValueR);
    v("ValueG", ValueG);
    v("ValueB", ValueB);
    v("PlayerPanel", PlayerPanel);
    v("ComputePanel", ComputePanel);
    v("WorkCustomizePanel", WorkCustomizePanel);
    v("Renders", Renders);
    v("editorPanel", editorPanel);
    v("swatch", swatch);
  }
};
