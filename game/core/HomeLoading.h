#pragma once
// The loading screen before the main menu: fills its bar over fillDuration seconds, then moves to
// the next scene.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

class HomeLoading : public engine::Behaviour {
  TOVI_COMPONENT(HomeLoading)

 public:
  engine::Ref<engine::Image> fillImage;
  float fillDuration = 3.f;
  float timer = 0.f;
  bool isLoadingComplete = false;

  void Update() override;
  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("fillImage", fillImage);
    v("fillDuration", fillDuration);
    v("timer", timer);
    v("isLoadingComplete", isLoadingComplete);
  }
};
