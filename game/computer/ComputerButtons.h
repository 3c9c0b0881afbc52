#pragma once
// One category tab of the computer's catalogue with its products in display order. So far only
// the products; the cards and the quantity buttons arrive with the computer work.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/stock/ShopItem.h"

class ComputerController;

class ComputerButtons : public engine::Behaviour {
  TOVI_COMPONENT(ComputerButtons)

 public:
  engine::Ref<ComputerController> ControllerCOMP;
  std::vector<game::ShopItem> Items;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("ControllerCOMP", ControllerCOMP);
  }
};
