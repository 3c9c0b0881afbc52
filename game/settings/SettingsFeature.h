#pragma once
// The settings' part of the play scene: the game's sounds, the settings and sound buttons and the
// settings panel (SettingsHudLayout), the audio manager and the volume follower (SettingsLayout).
#include "game/kit/PlayContext.h"

namespace game {

void AddSettings(PlayContext& ctx);

}  // namespace game
