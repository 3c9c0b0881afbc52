#pragma once
// One settings slider and the key it edits: render resolution, the look sensitivities (walking and
// at the counter) and the shop colour's channels. The value is saved the moment it moves.
#include "engine/core/Behaviour.h"

class SliderMods : public engine::Behaviour {
  TOVI_COMPONENT(SliderMods)

 public:
  enum class Mode : int { Resolution = 0, CashierLook = 1, LookSensX = 2, LookSensY = 3, ColorR = 4, ColorG = 5, ColorB = 6 };

  Mode Manager = Mode::Resolution;
  int initCalls = 0;  // how often Init ran (tests)

  void Start() override;

  // Resolution and the three sensitivities: a key that reads 0 becomes 0.5. The slider on the
  // same object, if any, shows the key's value.
  void Init();
  // Saves the value; the resolution also sets the render scale (value + 0.5) at once.
  void ValueMoved(float Value);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("Manager", Manager);
  }

 private:
  bool subscribed_ = false;
};
