/*
 * Builds a snapshot of basket, deliveries, licences and expansions and sets it on the given value.
 * The basket comes from the computer's controller and the deliveries from OrderManager, while the
 * other two are read from flags in the preference store. The four keys are set even if a source is
 * absent, so a reader then finds empty lists and a total of 0 instead of a missing key.
 */
#include "game/computer/OrderingState.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/computer/ComputerController.h"
#include "game/computer/OrderManager.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviRef.h"
#include "game/stock/Catalogue.h"

namespace game {

void AddOrderingState(engine::DataValue& game) {
  using engine::DataValue;
  DataValue basket = DataValue::MakeObject();
  DataValue lines = DataValue::MakeArray();
  float total = 0.f;
  if (auto* computer = engine::GameObject::FindObjectOfType<ComputerController>(true)) {
    total = computer->TotalPricePaid;
    for (const ComputerController::BasketLine& l : computer->ModesData) {
      DataValue e = DataValue::MakeObject();
      e.Set("product", l.line.NameItem);
      e.Set("count", l.count);
      // A count of 0 stands for a single pack: 12 items per pack give 12 units at count 0 and 36
      // at count 3.
      e.Set("units", l.count == 0 ? l.line.ItemsToSpawn : l.line.ItemsToSpawn * l.count);
      lines.Push(std::move(e));
    }
  }
  basket.Set("lines", std::move(lines));
  basket.Set("total", total);
  game.Set("basket", std::move(basket));

  DataValue deliveries = DataValue::MakeArray();
  if (OrderManager* orders = OrderManager::instance.get()) {
    // Pending lists the current order first, so just the first entry is marked as running.
    bool first = true;
    for (const OrderManager::Order* o : orders->Pending()) {
      DataValue e = DataValue::MakeObject();
      e.Set("product", o->saved.product);
      e.Set("remainingSeconds", std::max(0.f, o->remainingTime));
      e.Set("energy", std::max(0, o->energy));
      e.Set("running", first);
      first = false;
      deliveries.Push(std::move(e));
    }
  }
  game.Set("deliveries", std::move(deliveries));

  auto& store = engine::PreferenceStore::Instance();
  DataValue licences = DataValue::MakeArray();
  // Without a catalogue the number of licences is unknown, and the list stays empty whatever flags
  // are stored.
  const std::size_t licenceCount = Catalogue::instance() ? Catalogue::instance()->licences.size() : 0;
  for (std::size_t n = 0; n < licenceCount; ++n)
    if (store.GetInt(ToviRef::LicenseFlag(static_cast<int>(n)), 0) == 1) licences.Push(static_cast<int>(n));
  game.Set("licences", std::move(licences));

  // The position in this array gives the reported number: the first key is expansion 1, so the
  // order must stay as it is.
  static constexpr std::string_view kKeys[8] = {
      ToviRef::ExpandBoxOne,  ToviRef::ExpandBoxTwo, ToviRef::ExpandBoxThree, ToviRef::ExpandBoxFour,
      ToviRef::ExpandBoxFive, ToviRef::ExpandBoxSix, ToviRef::ExpandBoxSeven, ToviRef::ExpandBoxEight};
  DataValue expansions = DataValue::MakeArray();
  for (int k = 0; k < 8; ++k)
    if (store.GetString(kKeys[k]) == "done") expansions.Push(k + 1);
  game.Set("expansions", std::move(expansions));
}

}  // namespace game
