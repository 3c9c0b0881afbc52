#pragma once
// The computer's part of the play scene: the desk in the storage room (ComputerDeskLayout), the
// expansions' box walls (ExpansionLayout), the computer and colour panels of the HUD
// (ComputerPanelLayout, ColourPanelLayout) and the screen that fills them (ComputerScreenLayout).
#include "game/kit/PlayContext.h"

namespace game {

void AddComputer(PlayContext& ctx);

}  // namespace game
