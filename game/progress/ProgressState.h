#pragma once
// The day's, the objectives' and the settings' part of the automation state reply.
#include "engine/data/DataValue.h"

namespace game {

// Adds `objective`, `hint`, `dayTime`, `shopOpen`, `dayEnd` and `settings` to the game section.
void AddProgressState(engine::DataValue& game);

}  // namespace game
