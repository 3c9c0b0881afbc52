#pragma once
// The progress part of the play scene: the tutorial button, the objective cards, the day-end
// button, the tutorial's hint cards and boards (ProgressHudLayout), and the managers of the clock,
// the objectives and the tutorial (ProgressLayout), wired to the hub and to what the hints point at.
#include "game/kit/PlayContext.h"

namespace game {

void AddProgress(PlayContext& ctx);

}  // namespace game
