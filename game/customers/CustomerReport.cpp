/*
 * Turns the live state of the customers and the main register into data values for the automation
 * protocol. Both functions read the scene afresh on each call, store nothing and change nothing in
 * it. A value that does not apply at the moment is set as an empty DataValue, so the keys stay the
 * same from call to call.
 */
#include "game/customers/CustomerReport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/BooleanManager.h"
#include "game/customers/CashRegister.h"
#include "game/customers/NPC.h"
#include "game/customers/ToviNPC.h"
#include "game/player/ToviCharacter.h"

namespace game {

// Without a current scene the caller still gets an array, only an empty one.
engine::DataValue CustomersReport() {
  using engine::DataValue;
  DataValue list = DataValue::MakeArray();
  if (!engine::Scene::Current()) return list;
  // The spawner knows its customers; walking the whole world for them cost a bot's every look.
  std::vector<NPC*> customers;
  if (auto* spawner = engine::GameObject::FindObjectOfType<ToviNPC>()) {
    for (const engine::Ref<NPC>& npc : spawner->Spawned())
      if (npc && npc->gameObject()->activeInHierarchy()) customers.push_back(npc.get());
  } else {
    // Without a spawner the scene itself is searched.
    customers = engine::GameObject::FindObjectsOfType<NPC>();
  }
  for (NPC* npc : customers) {
    DataValue e = DataValue::MakeObject();
    e.Set("id", npc->gameObject()->name);
    e.Set("state", npc->StateName());
    e.Set("basket", static_cast<double>(npc->Items.size()));
    const int place = npc->QueuePlace();
    // QueuePlace gives -1 for a customer in no queue, reported as empty; 0 is the front place and
    // a real value.
    e.Set("queuePlace", place >= 0 ? DataValue(static_cast<double>(place)) : DataValue());
    e.Set("checkout", !npc->Checkout() ? "none" : npc->AtMainRegister() ? "register" : "side");
    e.Set("payment", npc->Mode == ModePayement::Cash ? "cash" : "card");
    list.Push(std::move(e));
  }
  return list;
}

// Returns an empty value instead of an object when there is no scene or no register.
engine::DataValue RegisterReport() {
  using engine::DataValue;
  if (!engine::Scene::Current()) return DataValue();
  CashRegister* reg = engine::GameObject::FindObjectOfType<CashRegister>();
  if (!reg) return DataValue();
  DataValue r = DataValue::MakeObject();
  r.Set("queueLength", static_cast<double>(reg->TotalClients));
  r.Set("locked", reg->IsLocked);
  NPC* npc = reg->Serving();
  // Serving alone is not enough: the id appears only while the register is also busy.
  r.Set("servingId", npc && reg->IsBussy ? DataValue(npc->gameObject()->name) : DataValue());
  r.Set("productsOnCounter", static_cast<double>(reg->ProductsOnCounter()));
  r.Set("runningTotal", static_cast<double>(reg->RunningTotal()));
  r.Set("totalText", reg->PriceTotal ? DataValue(reg->PriceTotal->text) : DataValue());
  auto* flags = reg->BOOL.get();
  // The player's paying flag stays up while the camera flies back from the last payment, when
  // the next customer may already stand at the counter: only a customer asked to pay is paying.
  const bool paying = npc && reg->IsBussy && flags && flags->IsCheckingMethode && reg->paymentOffered();
  r.Set("paymentMode", paying ? DataValue(npc->Mode == ModePayement::Cash ? "cash" : "card") : DataValue());
  // The due sum is the running total, given only while paying, so goods still being scanned show
  // under runningTotal alone.
  r.Set("due", paying ? DataValue(static_cast<double>(reg->RunningTotal())) : DataValue());
  ToviCharacter* player = reg->CharacterManager.get();
  // The three cash figures need a cash customer and a note above zero on the player, so they stay
  // empty for card payments and before a note is handed over.
  const bool cash = paying && player && npc->Mode == ModePayement::Cash && player->customerNote > 0.f;
  r.Set("customerGives", cash ? DataValue(static_cast<double>(player->customerNote)) : DataValue());
  r.Set("changeDue", cash ? DataValue(static_cast<double>(player->changeGivebackToCustomer)) : DataValue());
  r.Set("changeLaidDown", cash ? DataValue(static_cast<double>(player->totalValue)) : DataValue());
  return r;
}

}  // namespace game
