#pragma once
// One row of a shelf unit: a fixed list of slots, each holding at most one unit. Every change is
// written as one record per slot under a key made from the unit's world identity, so the row's
// contents come back after a restart and after the unit is moved.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class ToviShelf;
class ToviController;

class TriggerShelf : public engine::Behaviour {
  TOVI_COMPONENT(TriggerShelf)

 public:
  engine::Ref<ToviShelf> ShelfData;
  engine::Ref<ToviController> Controller;
  std::vector<engine::Ref<engine::Transform>> SlotsMenu;  // a slot holds a unit as its first child
  engine::Ref<engine::GameObject> EraserShelf;
  engine::Ref<engine::GameObject> ToggleShelf;  // the selection marker
  std::string TypeShelf = "null";
  std::string IconNameItem;
  std::vector<engine::Ref<engine::Text>> Prices;  // Prices[0] is the main label
  float marketPrice = 0.f;
  int TotalItems = 0;  // units in this row; also the next slot to fill

  void Awake() override;
  void Start() override;

  void SetActionToggle();
  void DisableToggle();
  // After `unit` was put into its slot: labels, counts and every slot's record.
  void UpdateShelfData(engine::GameObject* unit);
  // After a customer took the unit out of `Slot`.
  void TakeItem(engine::Transform* Slot);
  // Restores the row from its records.
  void LoadShelfData();
  void PriceLoad();
  void UpdateArrow();
  void UpdateArrow1();

  // The unit held by a slot (its first child), or null.
  static engine::GameObject* SlotUnit(const engine::Transform* slot);
  // The record key prefix of a unit's identity: its first five fields, or "null".
  static std::string IDInformation(std::string_view ID);
  // The record key of one slot.
  std::string SlotKey(const engine::Transform* slot) const;
  // The first occupied slot's unit, or null.
  engine::GameObject* FirstUnit() const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  void AddCount(int n);
  void WriteSlot(const engine::Transform* slot, std::string_view icon, std::string_view state, std::string_view price);
  engine::GameObject* Arrow() const;
};
