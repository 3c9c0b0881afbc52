#pragma once
// One entry of the computer's licence page: what the licence needs and costs, its buy button,
// and the label shown once it is owned.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class Lisence : public engine::Behaviour {
  TOVI_COMPONENT(Lisence)

 public:
  engine::Ref<engine::Text> liceneUnlockLevelText;
  engine::Ref<engine::Text> licensePriceText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> unlockedText;
  int ID = 0;

  void Setdata(int lisenceUnlockNumber, float licensePrice, int id);
  void onClick();
  // Hides the buy button, price and level, shows the owned label.
  void ShowOwned();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("liceneUnlockLevelText", liceneUnlockLevelText);
    v("licensePriceText", licensePriceText);
    v("button", button);
    v("unlockedText", unlockedText);
    v("ID", ID);
  }
};
