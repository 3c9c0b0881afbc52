#pragma once
// One product of the computer's catalogue. A plain record: the catalogue tabs hold arrays of
// them, and order lines, boxes and units copy from them. Prices are in dollars.
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace game {

struct ShopItem {
  std::string NameItem;         // display name and identity key (prices, boxes, units)
  std::string DescriptionItem;  // shown on the catalogue card
  float PriceItem = 0;          // unit cost: what the shop pays for one unit
  float MarketPrice = 0;        // reference market price of one unit
  float salePrice = 0;          // default sale price of one unit
  int Level = 1;                // licence needed to order it; 0 = always available
  engine::Ref<engine::GameObject> OBJ;  // template created on delivery (unit model or furniture)
  std::string ImageIcon;        // the icon's sprite name, the second identity key
  bool AddToBasket = false;     // the card adds a single unit instead of counting boxes
  bool IsBigBox = false;        // delivered in a big box holding one piece of furniture
  bool ShouldPlaceInside = false;  // created directly in the store room, without a box

  // Lists the fields under their names, for components that hold a ShopItem.
  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
