#pragma once
// The play scene's own advertisement features: the network notice, the rewarded offers on the
// computer's bank page, the update button on the settings panel, the idle break's panel
// (AdTriggersHudLayout) and the components that run them (AdTriggersLayout).
#include "game/kit/PlayContext.h"

namespace game {

void AddAdTriggers(PlayContext& ctx);

}  // namespace game
