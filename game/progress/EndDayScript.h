#pragma once
// Ends the day: the end-of-day button reloads the play scene, which starts the next day from the
// saved state (the day number advanced when the shop closed).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class EndDayScript : public engine::Behaviour {
  TOVI_COMPONENT(EndDayScript)

 public:
  static inline engine::Ref<EndDayScript> instance;

  // The end-of-day button, hidden until the evening's screen is due.
  engine::Ref<engine::GameObject> dayEndButton;
  // The panel with the day's figures and the button that starts the next day. Its first child's
  // first child holds the figures as children 1, 2 and 3: profit, purchases, sales.
  engine::Ref<engine::GameObject> endDayPanel;

  void Start() override;

  // Bound to the end-of-day button.
  void DayEndBtnPressed();
  // The register's evening logic calls this once the last customer has gone: the button appears.
  void ShowDayEndButton();
  // The register's end-of-day step: the day's sums in dollars on the panel, which opens with the
  // click and day-complete sounds.
  void ShowDayEndPanel(float profit, float purchases, float sales);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("dayEndButton", dayEndButton);
    v("endDayPanel", endDayPanel);
  }
};
