#pragma once
// The tutorial's deliveries at the very first start: a small box of units and a big box with a
// shelf, at the tutorial's delivery spots, on the tutorial's schedule (the first boxes arrive at
// once). They are owed from the first start until they are on their way, so a game killed in
// between sends them at its next start, or the tutorial would never get its shelf.
#include <string>
#include <vector>

#include "game/stock/ManagerSpawning.h"

class ComputerController;
class ToviController;
namespace engine {
class GameObject;
}

namespace tutorialdelivery {

// The first start owes the first boxes (written in the caller's batch, with the launch marker).
void OweFirstBoxes();
bool FirstBoxesOwed();
// Sends the first boxes through the computer and settles the debt in the same write.
void SendFirstBoxes(ComputerController* computer);

// One line delivered the tutorial's way; returns its box (null when none could be made).
engine::GameObject* Deliver(ToviController& hub, std::vector<std::string> information,
                            const game::ManagerSpawning& line);

}  // namespace tutorialdelivery
