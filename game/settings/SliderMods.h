#pragma once
// One settings slider and the key it edits. So far only Init is here, which the controller runs
// on the very first play scene so that the settings keys get their defaults; the value handler
// arrives with the settings work.
#include "engine/core/Behaviour.h"

class SliderMods : public engine::Behaviour {
  TOVI_COMPONENT(SliderMods)

 public:
  enum class Mode : int { Resolution = 0, CashierLook = 1, LookSensX = 2, LookSensY = 3, ColorR = 4, ColorG = 5, ColorB = 6 };

  Mode Manager = Mode::Resolution;
  int initCalls = 0;  // how often Init ran (tests)

  // Resolution and the three sensitivities: a key that reads 0 becomes 0.5. The slider on the
  // same object, if any, shows the key's value.
  void Init();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("Manager", Manager);
  }
};
