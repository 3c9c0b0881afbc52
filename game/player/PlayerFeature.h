#pragma once
// The player's part of the play scene: the touch controls (TouchControlsLayout), the action
// buttons (ActionButtonsLayout, into NamedButtons), the placement ghost's hint (GhostHintLayout),
// the button registry's wiring, and the player itself (ToviCharacter*) with its tap actions.
#include "game/kit/PlayContext.h"

namespace game {

void AddPlayer(PlayContext& ctx);

}  // namespace game
