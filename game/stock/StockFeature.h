#pragma once
// The stock's part of the play scene: the templates (PrefabSet), the bin in the storage room
// (BinLayout) and the price panel of the HUD (PricePanelLayout); wired onto the hub.
#include "game/kit/PlayContext.h"

namespace game {

void AddStock(PlayContext& ctx);

}  // namespace game
