#pragma once
// The play scene's panels and the two money/energy labels, on the controller's object.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ToviUI : public engine::Behaviour {
  TOVI_COMPONENT(ToviUI)

 public:
  engine::Ref<engine::GameObject> PanelComputer;
  engine::Ref<engine::GameObject> PanelSettings;
  engine::Ref<engine::GameObject> PanelLoginName;
  engine::Ref<engine::GameObject> PanelColorize;
  engine::Ref<engine::GameObject> PanelPrices;
  engine::Ref<engine::GameObject> PanelGhost;      // hint strip while furniture is moved
  engine::Ref<engine::GameObject> PanelController;  // the walking controls, hidden at the counter
  engine::Ref<engine::GameObject> PanelTutorial0;
  engine::Ref<engine::GameObject> PanelTutorial1;
  engine::Ref<engine::Text> CashText;
  engine::Ref<engine::Text> Energy;
  engine::Ref<engine::Text> EnergyOfPrice;  // energy price shown on the price panel
  engine::Ref<engine::Button> dayEnd;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("PanelComputer", PanelComputer);
    v("PanelSettings", PanelSettings);
    v("PanelLoginName", PanelLoginName);
    v("PanelColorize", PanelColorize);
    v("PanelPrices", PanelPrices);
    v("PanelGhost", PanelGhost);
    v("PanelController", PanelController);
    v("PanelTutorial0", PanelTutorial0);
    v("PanelTutorial1", PanelTutorial1);
    v("CashText", CashText);
    v("Energy", Energy);
    v("EnergyOfPrice", EnergyOfPrice);
    v("dayEnd", dayEnd);
  }
};
