#pragma once
// Ends the day: the end-of-day button reloads the play scene, which starts the next day from the
// saved state (the day number advanced when the shop closed).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class EndDayScript : public engine::Behaviour {
  TOVI_COMPONENT(EndDayScript)

 public:
  static inline engine::Ref<EndDayScript> instance;

  // The end-of-day button, hidden until the evening's screen is due.
  engine::Ref<engine::GameObject> dayEndButton;

  void Start() override;

  // Bound to the end-of-day button.
  void DayEndBtnPressed();
  // The register's evening logic calls this once the last customer has gone: the button appears.
  // The panel with the day's sums belongs to the register.
  void ShowDayEndButton();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("dayEndButton", dayEndButton);
  }
};
