#pragma once
// The computer's top tabs. So far only the instance and the last tab asked for; the highlights
// arrive with the expansions work.
#include "engine/core/Behaviour.h"

class SelectedShopTabCatagory : public engine::Behaviour {
  TOVI_COMPONENT(SelectedShopTabCatagory)

 public:
  static inline engine::Ref<SelectedShopTabCatagory> Instance;
  int selectedTab = -1;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void SelectedTab(int index) { selectedTab = index; }

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("selectedTab", selectedTab);
  }
};
