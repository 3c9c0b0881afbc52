#pragma once
// How the player's interaction joins the play scene: the tap actions of the fixtures the gaze
// subscribes to, the hint strip of furniture moving, and what the automation's state reply tells
// about it.
namespace engine {
class DataValue;
}

class ToviUI;

namespace game {

struct PlayerSurroundings;
struct GhostHintLayout;

void WireInteraction(const PlayerSurroundings& around, const GhostHintLayout& ghost, ToviUI* ui);
// Adds "target", "held", "moving" and "tutorialStep" to the state reply's game section.
void AddInteractionState(engine::DataValue& game);

}  // namespace game
