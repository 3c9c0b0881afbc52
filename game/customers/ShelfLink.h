#pragma once
// Lets customers use a shelf unit (ToviShelf and its rows): claiming, where to stand, the rows'
// slots and taking a product through the row, which rewrites the row's saved record.
#include "engine/core/Behaviour.h"
#include "game/customers/CustomerShelf.h"

class ToviShelf;
class TriggerShelf;

class ShelfLink : public engine::Behaviour, public CustomerShelf {
  TOVI_COMPONENT(ShelfLink)

 public:
  void OnEnable() override { RegisterShelf(); }
  void OnDisable() override { UnregisterShelf(); }

  engine::Component* ShelfComponent() override { return this; }
  bool IsOnUse() const override;
  void SetOnUse(bool onUse) override;
  int TotalItems() const override;
  engine::Transform* PointTarget() override;
  int RowCount() const override;
  int RowTotal(int row) const override;
  int SlotCount(int row) const override;
  engine::Transform* SlotItem(int row, int slot) override;
  void TakeItem(int row, int slot) override;

  // Gives every shelf unit of the scene its link (at most once a frame).
  static void LinkAll();

 private:
  ToviShelf* Unit() const;
  TriggerShelf* Row(int row) const;
};
