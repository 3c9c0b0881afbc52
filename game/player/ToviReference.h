#pragma once
// A placed piece of furniture and its world-save identity. So far the data the rebuild sets; the
// placement ghost and the record upkeep arrive with the placement work.
#include <string>

#include "engine/core/Behaviour.h"

class ToviReference : public engine::Behaviour {
  TOVI_COMPONENT(ToviReference)

 public:
  std::string IDIInformation;  // the furniture's world-save record
  std::string IconItem;
  std::string ItemName;
  int CountItems = 0;  // instance number among the pieces of its icon
  int IsUsed = 0;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("IDIInformation", IDIInformation);
    v("IconItem", IconItem);
    v("ItemName", ItemName);
    v("CountItems", CountItems);
    v("IsUsed", IsUsed);
  }
};
