#pragma once
// What a customer needs of a shelf unit: claiming it, where to stand, its rows and slots, and
// taking a product off a row (which rewrites the row's saved record). The shelf unit component
// implements it and registers itself while enabled, so customers can list the units in scene order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class CustomerShelf {
 public:
  virtual ~CustomerShelf();

  // The unit's component (its object's name tells freezer, fridge and shelf apart).
  virtual engine::Component* ShelfComponent() = 0;
  virtual bool IsOnUse() const = 0;
  virtual void SetOnUse(bool onUse) = 0;
  virtual int TotalItems() const = 0;
  // Where a customer stands to pick, facing the unit.
  virtual engine::Transform* PointTarget() = 0;
  virtual int RowCount() const = 0;
  virtual int RowTotal(int row) const = 0;
  virtual int SlotCount(int row) const = 0;
  // The product standing in a slot, or null.
  virtual engine::Transform* SlotItem(int row, int slot) = 0;
  // Called once the product has been lifted out of the slot.
  virtual void TakeItem(int row, int slot) = 0;

  // Enabled units, in the order they were enabled.
  static const std::vector<CustomerShelf*>& All();
  // The unit behind a component, or null.
  static CustomerShelf* Of(engine::Component* c);

 protected:
  void RegisterShelf();
  void UnregisterShelf();
};
