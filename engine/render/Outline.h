#pragma once
// A coloured outline around an object and everything drawn below it in the hierarchy (a
// composite model outlines as one shape). Drawn where the object is visible; switched with the
// component's enabled flag.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class Outline final : public Component {
  TOVI_COMPONENT(Outline)
 public:
  glm::vec4 color{1.f, 0.85f, 0.2f, 1.f};
  float width = 8.f;  // pixels of a 1080-pixel-high screen (scaled with the window)

  void Fields(FieldVisitor& v) override {
    Component::Fields(v);
    v("color", color);
    v("width", width);
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  RegistrySlot slot_;
};

}  // namespace engine
