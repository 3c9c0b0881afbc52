#pragma once
// The delivery operation: a paid order line becomes a box at the delivery spot at once, hidden
// until its timer (OrderManager) runs out; furniture that goes straight into the storage room is
// placed without a box or timer. The tutorial's first deliveries use other spots and times.
#include <string>
#include <vector>

#include "game/computer/PendingDeliveries.h"
#include "game/stock/ManagerSpawning.h"

class ToviController;
class OrderManager;
namespace engine {
class GameObject;
}

namespace delivery {

struct OrderedLine {
  game::ManagerSpawning line;
  int spawnIndex = 0;  // position in the basket, 0..4: which delivery spot
};

// Announces `information`, then creates each line's box and queues its delivery. With `tutorial`
// the single line goes to the tutorial's spots and timing, and nothing is announced. Returns the
// boxes made, in line order (furniture placed inside makes none).
std::vector<engine::GameObject*> Deliver(ToviController& controller, std::vector<std::string> information, const std::vector<OrderedLine>& lines,
             bool tutorial);

// Shows an arrived box at its spot, on top of any box still lying there, and adds it to the world
// save.
void Arrive(ToviController* controller, engine::GameObject* box);

// Makes the hidden box of a delivery kept from an earlier run and queues it with its remaining
// time. False when the catalogue no longer has the product.
bool Restore(ToviController* controller, const pendingdeliveries::Entry& entry, OrderManager& manager);

}  // namespace delivery
