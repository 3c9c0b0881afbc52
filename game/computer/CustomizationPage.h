#pragma once
// The tabs of the customisation page: one highlight and one page per tab (1 is the licence page).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class CustomizationPage : public engine::Behaviour {
  TOVI_COMPONENT(CustomizationPage)

 public:
  std::vector<engine::Ref<engine::GameObject>> selectedSprites;
  std::vector<engine::Ref<engine::GameObject>> pages;

  void SelectedTab(int index);
  void AllOf();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("selectedSprites", selectedSprites);
    v("pages", pages);
  }
};
