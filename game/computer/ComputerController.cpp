#include "game/computer/ComputerController.h"

#include "engine/core/Log.h"
#include "game/core/ToviController.h"
#include "game/stock/ManagerSpawning.h"

namespace {

constexpr int kTutorialSmallUnits = 8;
constexpr int kTutorialBigUnits = 1;

void Deliver(const ComputerController& computer, const std::string& name, int units) {
  const game::ShopItem* item = computer.FindProduct(name);
  ToviController* controller = ToviController::instance.get();
  if (!item || !controller) {
    engine::Log::Warning("Tutorial delivery: no product named \"" + name + "\"");
    return;
  }
  controller->SpawnNotificationNew({}, ManagerSpawning::From(*item, units));
}

}  // namespace

const game::ShopItem* ComputerController::FindProduct(std::string_view name) const {
  for (const game::ShopItem* item : AllProducts())
    if (item->NameItem == name) return item;
  return nullptr;
}

void ComputerController::SpawnSingleBoxForTutorial() {
  ++tutorialSmallBoxRequests;
  Deliver(*this, tutorialSmallItem, kTutorialSmallUnits);
}

void ComputerController::SpawnSingleBigBoxForTutorial() {
  ++tutorialBigBoxRequests;
  Deliver(*this, tutorialBigItem, kTutorialBigUnits);
}
