#pragma once
// The people of the play scene: customer figures of a few builds and colours (templates the
// spawner copies), the spawner itself with the shop's entrance, destination and queue points, and
// the main register's wiring to the counter, its screen and the player.
#include <vector>

#include <string>
#include <utility>

#include "engine/core/Scene.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class ToviController;
class ToviCharacter;
class CashRegister;
class ToviNPC;

namespace game {

struct CheckoutLayout;
struct ShopPlaces;
struct PrefabSet;

struct CustomerLayout {
  std::vector<engine::GameObject*> models;  // customer templates, inactive under "Templates"
  ToviNPC* spawner = nullptr;
  CashRegister* register_ = nullptr;
  // Payment screens: the card terminal and the cash drawer, hidden until a payment starts.
  engine::GameObject* cardPanel = nullptr;
  engine::Text* terminalDisplay = nullptr;
  std::vector<std::pair<std::string, engine::Button*>> terminalKeys;  // "0".."9", ".", "del", "check"
  engine::GameObject* cashPanel = nullptr;
  engine::Text* enteredAmount = nullptr;
  std::vector<std::pair<float, engine::Button*>> denominations;
  engine::Button* undo = nullptr;
  engine::Button* ok = nullptr;
  engine::GameObject* eveningBanners = nullptr;  // holds the two below
  // Shown a moment when a typed or laid-down amount is wrong.
  engine::GameObject* wrongAmountToast = nullptr;
  engine::GameObject* dayEndCanvas1 = nullptr;  // evening: everyone served
  engine::GameObject* dayEndCanvas2 = nullptr;  // evening: customers still inside
  engine::GameObject* endDayPanel = nullptr;    // the day's profit, purchase and sale
  engine::GameObject* notePrefab = nullptr;     // a note and a coin as laid on the counter
  engine::GameObject* coinPrefab = nullptr;
};

// Customer figure templates under `templatesRoot`; `count` of them, alternating men and women.
std::vector<engine::GameObject*> BuildCustomerModels(engine::Scene& scene, engine::Transform* templatesRoot,
                                                     int count = 6);

// A shop employee's figure under `parent`, with an animator of the states "Idle" and "Scan".
engine::GameObject* BuildEmployee(engine::Scene& scene, engine::Transform* parent, const std::string& name);

// Builds the customer templates, the spawner and the register's receipt list and payment texts.
CustomerLayout BuildCustomers(engine::Scene& scene, const CheckoutLayout& counter, const ShopPlaces& places,
                              const PrefabSet& prefabs);
// Connects them to the controller and the player once both exist.
void WireCustomers(CustomerLayout& layout, ToviController* controller, ToviCharacter* player);

}  // namespace game
