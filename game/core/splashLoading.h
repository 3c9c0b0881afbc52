#pragma once
// The splash screen's progress bar: fills over fillDuration seconds. Leaving the splash is the
// advertisement manager's job (it moves on after its splash delay or when the launch ad closes).
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

class splashLoading : public engine::Behaviour {
  TOVI_COMPONENT(splashLoading)

 public:
  engine::Ref<engine::Image> fillImage;
  float fillDuration = 10.f;
  float timer = 0.f;

  void Update() override;
  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("fillImage", fillImage);
    v("fillDuration", fillDuration);
    v("timer", timer);
  }

 private:
  bool done_ = false;
};
