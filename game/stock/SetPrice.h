#pragma once
// The price tag of a shelf row: aiming at it offers the price button for its row.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TriggerShelf;

class SetPrice : public engine::Component {
  TOVI_COMPONENT(SetPrice)

 public:
  engine::Ref<TriggerShelf> Shelf;

  void Fields(engine::FieldVisitor& v) override {
    engine::Component::Fields(v);
    v("Shelf", Shelf);
  }
};
