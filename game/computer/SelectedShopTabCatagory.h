#pragma once
// The computer's top tabs (shop, customisation, bank): one highlight each. Also the action run
// when the player leaves the computer.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class SelectedShopTabCatagory : public engine::Behaviour {
  TOVI_COMPONENT(SelectedShopTabCatagory)

 public:
  static inline engine::Ref<SelectedShopTabCatagory> Instance;
  std::vector<engine::Ref<engine::GameObject>> selectedSprites;
  int selectedTab = -1;  // the last tab asked for

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void SelectedTab(int index);
  void AllOf();
  void WatchAdInterstitial();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("selectedSprites", selectedSprites);
    v("selectedTab", selectedTab);
  }
};
