#pragma once
// The product category of a shelf unit or a box template; a box fills only a unit of its own kind.
#include "engine/core/Component.h"

enum class ItemTypeEnum : int { Sweet = 0, General = 1, Snacks = 2 };

class ItemType : public engine::Component {
  TOVI_COMPONENT(ItemType)

 public:
  ItemTypeEnum itemType = ItemTypeEnum::General;

  void Fields(engine::FieldVisitor& v) override {
    engine::Component::Fields(v);
    v("itemType", itemType);
  }
};
