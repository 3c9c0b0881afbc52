/*
 * Hands a visitor the record's eleven fields in declaration order, each under a key spelled
 * exactly like the member.
 */
#include "game/stock/ShopItem.h"

namespace game {

void ShopItem::Fields(engine::FieldVisitor& v) {
  v("NameItem", NameItem);
  v("DescriptionItem", DescriptionItem);
  v("PriceItem", PriceItem);
  v("MarketPrice", MarketPrice);
  v("salePrice", salePrice);
  v("Level", Level);
  v("OBJ", OBJ);
  v("ImageIcon", ImageIcon);
  v("AddToBasket", AddToBasket);
  v("IsBigBox", IsBigBox);
  v("ShouldPlaceInside", ShouldPlaceInside);
}

}  // namespace game
