/*
 * Keeps the tutorial's first boxes as a stored debt: one function sets the flag, one reads it, and
 * SendFirstBoxes clears it while the computer spawns the boxes. Deliver sends a single line
 * through the general delivery code.
 */
#include "game/computer/TutorialDelivery.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/computer/ComputerController.h"
#include "game/computer/Delivery.h"

namespace tutorialdelivery {
namespace {

// 1 from the first start until the tutorial's first boxes are on their way.
constexpr std::string_view kFirstBoxesOwed = "FirstBoxesOwed";

}  // namespace

void OweFirstBoxes() { engine::PreferenceStore::Instance().SetInt(kFirstBoxesOwed, 1); }

// A missing key reads as 0, so nothing is owed.
bool FirstBoxesOwed() { return engine::PreferenceStore::Instance().GetInt(kFirstBoxesOwed, 0) == 1; }

void SendFirstBoxes(ComputerController* computer) {
  engine::PreferenceStore::Batch batch("the first deliveries");
  engine::PreferenceStore::Instance().SetInt(kFirstBoxesOwed, 0);
  if (computer) {
    computer->SpawnSingleBoxForTutorial();
    computer->SpawnSingleBigBoxForTutorial();
  }
}

engine::GameObject* Deliver(ToviController& hub, std::vector<std::string> information,
                            const game::ManagerSpawning& line) {
  const auto boxes = delivery::Deliver(hub, std::move(information), {delivery::OrderedLine{line, 0}}, true);
  // Only the first box is handed back, however many came.
  return boxes.empty() ? nullptr : boxes.front();
}

}  // namespace tutorialdelivery
