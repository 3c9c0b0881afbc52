#pragma once
// Frame-rate read-out for diagnostics: a smoothed frame time shown as "FPS: 60".
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class FPSDisplay : public engine::Behaviour {
  TOVI_COMPONENT(FPSDisplay)

 public:
  engine::Ref<engine::Text> fpsText;
  float deltaTime = 0.f;

  void Update() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("fpsText", fpsText);
    v("deltaTime", deltaTime);
  }
};
