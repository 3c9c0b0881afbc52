/*
 * Serves one customer at a time from the Clients list. LateUpdate makes the first live entry the
 * current one, waits until IsArrivedCashier is set on it, then raises IsBusy and starts Sale,
 * which runs over many frames. While IsBusy is set, LateUpdate does nothing and Forget leaves
 * UsingCharacter alone, so the running sale keeps its customer. Sale ends by setting
 * FinishShopping on the customer and clearing both fields, which lets the next one be chosen.
 */
#include "game/customers/SideCashier.h"

#include <algorithm>
#include <sstream>

#include "engine/prefs/PreferenceStore.h"
#include "game/core/Notices.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/customers/NPC.h"
#include "game/progress/DayLedger.h"
#include "game/progress/Money.h"
#include "game/stock/ItemInfo.h"

void SideCashier::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("_ToviController", _ToviController);
  v("ArrivePoint", ArrivePoint);
  v("UsingCharacter", UsingCharacter);
  v("Slots", Slots);
  v("_anim", _anim);
  v("TotalClients", TotalClients);
  v("Clients", Clients);
  v("IsBusy", IsBusy);
}

void SideCashier::Awake() { _ToviController = ToviController::instance; }

void SideCashier::Forget(engine::Transform* customer) {
  const auto before = Clients.size();
  Clients.erase(std::remove_if(Clients.begin(), Clients.end(), [&](const auto& r) { return r.get() == customer; }),
                Clients.end());
  // The count drops only when the customer was in the list, so a second call for the same one
  // leaves it unchanged.
  if (Clients.size() != before) TotalClients = std::max(0, TotalClients - 1);
  if (UsingCharacter.get() == customer && !IsBusy) UsingCharacter = nullptr;
}

void SideCashier::LateUpdate() {
  if (IsBusy) return;
  if (!Clients.empty() && !UsingCharacter) {
    // Runs from the back because erasing shifts the later entries down: after index 1 of 3 is
    // removed, index 0 is still the next one to check.
    for (std::size_t i = Clients.size(); i-- > 0;)
      if (!Clients[i]) {
        Clients.erase(Clients.begin() + static_cast<std::ptrdiff_t>(i));
        TotalClients = std::max(0, TotalClients - 1);
      }
    if (!Clients.empty()) UsingCharacter = Clients[0];
  }
  if (!UsingCharacter) return;
  NPC* npc = UsingCharacter->gameObject()->GetComponent<NPC>();
  if (npc && npc->IsArrivedCashier) {
    IsBusy = true;
    StartCoroutine(Sale(npc));
  }
}

engine::Coroutine SideCashier::Sale(engine::Ref<NPC> customer) {
  float total = 0.f;
  std::vector<std::string> units;
  std::vector<engine::Ref<ItemInfo>> items = customer ? customer->Items : std::vector<engine::Ref<ItemInfo>>{};
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (_anim && _anim->HasState("Scan")) _anim->Play("Scan");
    co_await engine::Wait(0.8);
    // A product destroyed during the wait adds neither price nor name. One beyond the last slot is
    // still charged and just stays where it is.
    if (ItemInfo* info = items[i].get()) {
      if (i < Slots.size() && Slots[i]) {
        engine::Transform* t = info->transform();
        t->SetParent(Slots[i].get(), false);
        t->SetLocalPosition(glm::vec3(0.f));
        t->SetLocalRotation(glm::quat(1, 0, 0, 0));
        t->SetLocalScale(glm::vec3(1.f));
      }
      total += info->Priceitem;
      units.push_back(info->ItemName);
    }
    co_await engine::Wait(0.2);
  }
  co_await engine::Wait(0.5);
  for (auto& item : items)
    if (item) item->gameObject()->SetActive(false);
  std::ostringstream text;
  text << total;
  notices::Post({"EMPLOYEE SOLD: $" + text.str()});
  // The employee sells at the purchase price: the sale's cost is all of it.
  if (items.empty())
    DayLedger::TurnedAway(TurnAway::NothingToBuy);
  else
    money::Sale(total, total, units);
  co_await engine::EndOfFrame();
  engine::Transform* served = UsingCharacter.get();
  if (customer) customer->FinishShopping = true;
  IsBusy = false;
  const auto before = Clients.size();
  Clients.erase(std::remove_if(Clients.begin(), Clients.end(), [&](const auto& r) { return !r || r.get() == served; }),
                Clients.end());
  // Counts the served customer and destroyed ones alike: with three entries, one served and one
  // gone, the total falls by 2.
  TotalClients = std::max(0, TotalClients - static_cast<int32_t>(before - Clients.size()));
  UsingCharacter = nullptr;
  if (_anim && _anim->HasState("Idle")) _anim->Play("Idle");
}
