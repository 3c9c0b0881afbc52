/*
 * Switches every highlight off before turning on the chosen one, so no earlier choice stays lit.
 * Empty references in the list are skipped.
 */
#pragma once
// Highlights of the catalogue's category buttons: one shown at a time.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class SelectedCatagory : public engine::Behaviour {
  TOVI_COMPONENT(SelectedCatagory)

 public:
  std::vector<engine::Ref<engine::GameObject>> selectedSprites;

  void UpdateSelectedCatagory(int index) {
    AllOff();
    // An index outside the list, such as -1, leaves all highlights off.
    if (index >= 0 && static_cast<std::size_t>(index) < selectedSprites.size() &&
        selectedSprites[static_cast<std::size_t>(index)])
      selectedSprites[static_cast<std::size_t>(index)]->SetActive(true);
  }
  void AllOff() {
    for (auto& g : selectedSprites)
      if (g) g->SetActive(false);
  }

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("selectedSprites", selectedSprites);
  }
};
