// The tutorial's delivery at the very first start: one line becomes a box at the tutorial's
// delivery spot, on the tutorial's schedule (the first boxes arrive at once).
#include "game/computer/Delivery.h"
#include "game/core/ToviController.h"
#include "game/stock/ManagerSpawning.h"

engine::GameObject* ToviController::SpawnNotificationNew(std::vector<std::string> Information,
                                                         const game::ManagerSpawning& line) {
  const auto boxes = delivery::Deliver(*this, std::move(Information), {delivery::OrderedLine{line, 0}}, true);
  return boxes.empty() ? nullptr : boxes.front();
}
