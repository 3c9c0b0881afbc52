#pragma once
// The core of the play scene: the HUD's canvas (HudCanvas, NamedButtons), the walking view with
// its read-outs (HudFrameLayout), the message templates (HudMessagesLayout), the first-start
// screens (FirstStartLayout), and the hub: the "GameController" object with ToviController and
// its sibling components (HubLayout), which the shop's places and the read-outs are wired onto.
#include "game/kit/PlayContext.h"

namespace game {

void AddCore(PlayContext& ctx);

}  // namespace game
