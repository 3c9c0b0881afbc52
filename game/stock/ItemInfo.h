#pragma once
// What one product unit carries: its product's name, icon and the three prices.
#include <string>

#include "engine/core/Component.h"

class ItemInfo : public engine::Component {
  TOVI_COMPONENT(ItemInfo)

 public:
  float Priceitem = 0.f;        // unit cost
  float MarketItemPrice = 0.f;  // market price
  float salePrice = 0.f;        // default sale price
  std::string ItemName;
  std::string IconItem;

  void Fields(engine::FieldVisitor& v) override {
    engine::Component::Fields(v);
    v("Priceitem", Priceitem);
    v("MarketItemPrice", MarketItemPrice);
    v("salePrice", salePrice);
    v("ItemName", ItemName);
    v("IconItem", IconItem);
  }
};
