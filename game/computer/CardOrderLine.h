#pragma once
// The order line a catalogue card carries; its quantity buttons fill it from the card's product.
#include "engine/core/Component.h"
#include "game/stock/ManagerSpawning.h"

class CardOrderLine : public engine::Component {
  TOVI_COMPONENT(CardOrderLine)

 public:
  game::ManagerSpawning line;

  void Fields(engine::FieldVisitor& v) override {
    engine::Component::Fields(v);
    line.Fields(v);
  }
};
