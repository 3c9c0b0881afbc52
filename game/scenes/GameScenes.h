#pragma once
// How the executable starts the game: the scenes by build index and the game's part of the
// automation state.
#include <string>

#include "engine/core/Scene.h"
#include "engine/data/DataValue.h"
#include "game/kit/LaunchOptions.h"

namespace game {

class PlayContext;

// Registers build indices 0 splash, 1 home loading, 2 main menu, 3 play.
void RegisterScenes(engine::Scene& scene, const LaunchOptions& options);
// Why the play scene could not load its content, or empty; the run then ends with a failure.
const std::string& ContentError();
// Adds every feature of the play scene to `ctx`, in a readable order; BuildPlay then runs it.
void AddPlayFeatures(PlayContext& ctx);
// The build index the run starts in.
int FirstScene(const LaunchOptions& options);
// The "game" section of the automation protocol's state reply.
engine::DataValue AutomationState();

}  // namespace game
