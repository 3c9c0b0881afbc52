#pragma once
// A delivery box: a small box of product units or a big box holding one piece of furniture.
// So far it carries the data the world save, the rebuild and the pick-up prompt use; carrying,
// dropping, the bin and unpacking arrive with the box work.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ToviBox : public engine::Behaviour {
  TOVI_COMPONENT(ToviBox)

 public:
  std::vector<engine::Ref<engine::Transform>> Slots;  // unit i sits in Slots[i]
  engine::Ref<engine::GameObject> RenderObject;
  std::vector<engine::Ref<engine::GameObject>> Items;  // index 0 is the next unit out
  bool BoxInUse = false;
  bool IsAdded = false;
  std::string ItemName;
  std::string IconItem;  // the product icon's sprite name
  std::string IDInformation;
  int CountItems = 0;
  int IsUsed = 0;
  float PriceItem = 0.f;
  float MarketPriceItem = 0.f;
  float salePriceItem = 0.f;

  // Pick up (true, onto Holder) or put down (false). Filled in by the box work; until then it
  // only remembers the request.
  void IsOnUses(bool mode, engine::Transform* Holder);
  int pickUpRequests = 0;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("Slots", Slots);
    v("RenderObject", RenderObject);
    v("Items", Items);
    v("BoxInUse", BoxInUse);
    v("IsAdded", IsAdded);
    v("ItemName", ItemName);
    v("IconItem", IconItem);
    v("IDInformation", IDInformation);
    v("CountItems", CountItems);
    v("IsUsed", IsUsed);
    v("PriceItem", PriceItem);
    v("MarketPriceItem", MarketPriceItem);
    v("salePriceItem", salePriceItem);
  }
};
