#pragma once
// Ends the day: the end-of-day button reloads the play scene, which starts the next day from the
// saved state (the day number advanced when the shop closed).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class EndDayScript : public engine::Behaviour {
  TOVI_COMPONENT(EndDayScript)

 public:
  static inline engine::Ref<EndDayScript> instance;

  // The end-of-day button (the register shows it once the last customer has gone) and the
  // register's panel with the day's figures, which holds the button that starts the next day.
  engine::Ref<engine::GameObject> dayEndButton;
  engine::Ref<engine::GameObject> endDayPanel;

  void Start() override;

  // Bound to the button that starts the next day.
  void DayEndBtnPressed();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("dayEndButton", dayEndButton);
    v("endDayPanel", endDayPanel);
  }
};
