#pragma once
// The play scene's panels and the two money/energy labels, on the controller's object, and the
// scene's buttons for rewarded advertisements and the first-day tutorial boards.
#include <cstdint>
#include <string>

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
  engine::Ref<engine::GameObject> PanelGhost;       // hint strip while furniture is moved
  engine::Ref<engine::GameObject> PanelController;  // the walking controls, hidden at the counter
  engine::Ref<engine::GameObject> PanelTutorial0;
  engine::Ref<engine::GameObject> PanelTutorial1;
  engine::Ref<engine::Text> CashText;
  engine::Ref<engine::Text> Energy;
  engine::Ref<engine::Text> EnergyOfPrice;  // energy price shown on the price panel
  engine::Ref<engine::Button> dayEnd;
  // What a watched rewarded advertisement pays.
  float cashReward = 30.f;
  int32_t energyReward = 20;

  // Rewarded advertisements for money and energy; the reward comes only with the completion.
  void GetCashThroughAd();
  void GetEnergyThroughAd();
  void CashReward(const std::string& callback);
  void EnergyReward(const std::string& callback);
  // The settings panel's close button: an interstitial when its remote switch is on.
  void WatchInterstitialAd();
  // Mode 0 shows PanelTutorial1; any other shows PanelTutorial0, then after 2 s PanelTutorial1.
  void SetTutorialFirstTime(int Mode);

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
    v("cashReward", cashReward);
    v("energyReward", energyReward);
  }

 private:
  engine::Coroutine TutorialBoards();
};
