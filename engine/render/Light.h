#pragma once
// The scene's directional light: shines along its transform's forward axis. When several are
// live, the first enabled one lights the scene. Ambient light is RenderSettings::ambientLight.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderWorld.h"

namespace engine {

enum class LightType : int { Directional = 0 };

class Light final : public Component {
  TOVI_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  glm::vec4 color{1.f, 0.96f, 0.9f, 1.f};
  float intensity = 1.f;

  void Fields(FieldVisitor& v) override {
    Component::Fields(v);
    v("type", type);
    v("color", color);
    v("intensity", intensity);
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  RegistrySlot slot_;
};

}  // namespace engine
