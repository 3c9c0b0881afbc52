#pragma once
// The shop's part of the play scene: the building before the features' fixtures, then its
// decoration, window display, signs, named places and sounds around them. Provides ShopGround,
// ShopDoors, ShopPlaces, ShopSounds and ShopAppearance (game/shop/ShopBuilder.h).
#include "game/kit/PlayContext.h"

namespace game {

void AddShop(PlayContext& ctx);

}  // namespace game
