#pragma once
// One order line: a product copied from the catalogue with the number of units per box.
#include <string>

#include "engine/core/GameObject.h"
#include "game/stock/ShopItem.h"

struct ManagerSpawning {
  engine::Ref<engine::GameObject> ModelTovi;
  int ItemsToSpawn = 0;
  std::string NameItem;
  float PriceValue = 0.f;
  float MarketValue = 0.f;
  float salePrice = 0.f;
  bool IsBigBox = false;
  bool ShouldPlaceInside = false;
  std::string IconItem;

  // The line for `item` with `units` per box.
  static ManagerSpawning From(const game::ShopItem& item, int units) {
    ManagerSpawning m;
    m.ModelTovi = item.OBJ;
    m.ItemsToSpawn = units;
    m.NameItem = item.NameItem;
    m.PriceValue = item.PriceItem;
    m.MarketValue = item.MarketPrice;
    m.salePrice = item.salePrice;
    m.IsBigBox = item.IsBigBox;
    m.ShouldPlaceInside = item.ShouldPlaceInside;
    m.IconItem = item.ImageIcon;
    return m;
  }
};
