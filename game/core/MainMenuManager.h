/*
 * Holds copies of two saved numbers, the texts that show them and the panel that the exit
 * operations switch on and off.
 */
#pragma once
// The main menu: shows the saved money and energy, and asks before quitting.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class MainMenuManager final : public engine::Behaviour {
  TOVI_COMPONENT(MainMenuManager)

 public:
  float totalCash = 0.f;
  int32_t totalEnergy = 0;
  engine::Ref<engine::Text> totalCashText;
  engine::Ref<engine::Text> totalEnergyText;
  engine::Ref<engine::GameObject> ExitPanel;

  void Start() override;
  void ExitGame();
  void ExitYesBtn();
  void ExitNoBtn();

  // Hands each member to the visitor under its name, base class first; a new member stays unknown
  // to visitors until it is added here.
  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("totalCash", totalCash);
    v("totalEnergy", totalEnergy);
    v("totalCashText", totalCashText);
    v("totalEnergyText", totalEnergyText);
    v("ExitPanel", ExitPanel);
  }
};
