#pragma once
// A shelf unit: a piece of furniture with rows of slots that the player fills from boxes and
// customers take from.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class TriggerShelf;

class ToviShelf final : public engine::Behaviour {
  TOVI_COMPONENT(ToviShelf)

 public:
  std::vector<engine::Ref<TriggerShelf>> Shelfs;  // the unit's rows
  engine::Ref<engine::Transform> PointTarget;     // where a customer stands to take from it
  int TotalItems = 0;                             // units on all rows of this unit
  bool IsOnUse = false;                           // a customer has claimed this unit

  void Awake() override;
  // Shows `row`'s selection marker and hides every other row's.
  void ActivateTrigger(TriggerShelf* row);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("Shelfs", Shelfs);
    v("PointTarget", PointTarget);
    v("TotalItems", TotalItems);
    v("IsOnUse", IsOnUse);
  }
};
