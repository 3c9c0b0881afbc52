// The tutorial's delivery at the very first start: one line becomes a box at the tutorial's
// delivery spot, on the tutorial's schedule (the first boxes arrive at once).
#include "game/computer/Delivery.h"
#include "game/core/ToviController.h"
#include "game/stock/ManagerSpawning.h"

void ToviController::SpawnNotificationNew(std::vector<std::string> Information, const game::ManagerSpawning& line) {
  delivery::Deliver(*this, std::move(Information), {delivery::OrderedLine{line, 0}}, true);
}
