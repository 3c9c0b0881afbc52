#pragma once
// How the player's interaction joins the play scene: the tap actions of the fixtures, the sounds
// of the actions, and what the automation's state reply tells about it.
namespace engine {
class DataValue;
}

namespace game {

struct ShopLayout;
}  // namespace game
class ToviAudioManager;
class ToviCharacter;
namespace game {

void WireInteraction(const ShopLayout& shop, ToviAudioManager* sounds, ToviCharacter* player);
// Adds "target", "held", "moving" and "tutorialStep" to the state reply's game section.
void AddInteractionState(engine::DataValue& game);

}  // namespace game
