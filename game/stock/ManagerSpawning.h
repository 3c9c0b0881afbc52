#pragma once
// One order line: what one delivered box (or directly placed object) is made of, copied from a
// catalogue product. Basket lines and the catalogue cards carry one each.
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/stock/ShopItem.h"

namespace game {

struct ManagerSpawning {
  engine::Ref<engine::GameObject> ModelTovi;  // template of what is created
  int ItemsToSpawn = 0;                       // units per box (8) or 1 for a single unit or furniture
  std::string NameItem;
  float PriceValue = 0.f;   // unit cost
  float MarketValue = 0.f;  // market price
  float salePrice = 0.f;    // default sale price
  bool IsBigBox = false;
  bool ShouldPlaceInside = false;
  std::string IconItem;  // the icon's sprite name

  // The line for one product with the given units per box.
  static ManagerSpawning FromProduct(const ShopItem& p, int itemsToSpawn) {
    ManagerSpawning m;
    m.ModelTovi = p.OBJ;
    m.ItemsToSpawn = itemsToSpawn;
    m.NameItem = p.NameItem;
    m.PriceValue = p.PriceItem;
    m.MarketValue = p.MarketPrice;
    m.salePrice = p.salePrice;
    m.IsBigBox = p.IsBigBox;
    m.ShouldPlaceInside = p.ShouldPlaceInside;
    m.IconItem = p.ImageIcon;
    return m;
  }

  void Fields(engine::FieldVisitor& v) {
    v("ModelTovi", ModelTovi);
    v("ItemsToSpawn", ItemsToSpawn);
    v("NameItem", NameItem);
    v("PriceValue", PriceValue);
    v("MarketValue", MarketValue);
    v("salePrice", salePrice);
    v("IsBigBox", IsBigBox);
    v("ShouldPlaceInside", ShouldPlaceInside);
    v("IconItem", IconItem);
  }
};

}  // namespace game
