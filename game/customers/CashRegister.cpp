/*
 * Runs one checkout, one customer at a time. While the player is locked to the register, Update
 * picks the head of Clients, and ServingSequence pulls that customer in and lays the goods on
 * Slots. Each tap goes through MoveItemToScan to a ScanSequence of its own, several of which may
 * be under way together; the one that finds the counter empty closes the order and fills the
 * books. IsBussy holds back the next customer until removeClient resets the order state. The
 * coroutines check their references again after waits, because customers and products can
 * disappear meanwhile.
 */
#include "game/customers/CashRegister.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tween.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/Notices.h"
#include "game/core/NumberFormat.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/customers/NPC.h"
#include "game/customers/StoreDayEnd.h"
#include "game/player/BooleanManager.h"
#include "game/player/InteractWithItem.h"
#include "game/player/ToviCharacter.h"
#include "game/progress/TutorialManager.h"
#include "game/progress/TutorialState.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/ItemInfo.h"

namespace {

// The largest float has 39 digits before the point, so 64 bytes hold any value. The separator
// follows the C locale, as strtod's does in ParseAmount, so a total written here can be read back.
std::string Fixed2(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// The store is keyed by ItemName, so all units of a product share one price, read afresh at each
// call. A product with no stored price sells for 0.
float SalePrice(const ItemInfo* info) {
  return info ? engine::PreferenceStore::Instance().GetFloat(info->ItemName, 0.f) : 0.f;
}

}  // namespace

void CashRegister::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("BOOL", BOOL);
  v("_controller", _controller);
  v("IsLocked", IsLocked);
  v("FlyOut", FlyOut);
  v("UsingCharacter", UsingCharacter);
  v("FacePosition", FacePosition);
  v("ContainerItems", ContainerItems);
  v("BankInput", BankInput);
  v("CameraReference", CameraReference);
  v("Slots", Slots);
  v("EndSlots", EndSlots);
  v("CharacterManager", CharacterManager);
  v("PriceTotal", PriceTotal);
  v("customerChange", customerChange);
  v("customerReciving", customerReciving);
  v("guideText", guideText);
  v("givingText", givingText);
  v("TotalClients", TotalClients);
  v("TotalItemScane", TotalItemScane);
  v("IsBussy", IsBussy);
  v("Clients", Clients);
  v("CashItems", CashItems);
  v("_endDayPanel", _endDayPanel);
  v("dayEndCanvas1", dayEndCanvas1);
  v("dayEndCanvas2", dayEndCanvas2);
  v("perOrderTotalProfit", perOrderTotalProfit);
  v("perOrderTotalSale", perOrderTotalSale);
  v("perOrderTotalPurchase", perOrderTotalPurchase);
  v("totalOrderProfitList", totalOrderProfitList);
  v("totalPurchasingPriceList", totalPurchasingPriceList);
  v("totalSalePriceList", totalSalePriceList);
  v("listScannedItems", listScannedItems);
  v("customerNighttextBool", customerNighttextBool);
  v("globalPerorderProfitForCashAdd", globalPerorderProfitForCashAdd);
}

void CashRegister::Start() {
  if (!BOOL) BOOL = engine::GameObject::FindObjectOfType<BooleanManager>(true);
  if (!_controller) _controller = ToviController::instance;
  if (!CharacterManager) CharacterManager = ToviCharacter::instance;
}

// Reads the amount back from the label: "12.50$" loses its last character and gives 12.5. The
// cleared label "$0" becomes "$", which is no number, so an empty register yields nullopt and not
// zero.
std::optional<float> CashRegister::AmountDue() const {
  if (!PriceTotal || PriceTotal->text.empty()) return std::nullopt;
  std::string text = PriceTotal->text;
  text.pop_back();  // the "$" after the amount
  float due = 0.f;
  if (!ParseAmount(text, &due)) return std::nullopt;
  return due;
}

// The whole text must be a number: "12.5x" fails because strtod stops before the end. On failure
// `out` is left untouched.
bool CashRegister::ParseAmount(const std::string& text, float* out) {
  if (text.empty()) return false;
  const char* s = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (end == s || *end != '\0' || !std::isfinite(v)) return false;
  *out = static_cast<float>(v);
  return true;
}

NPC* CashRegister::Serving() const {
  return UsingCharacter ? UsingCharacter->gameObject()->GetComponent<NPC>() : nullptr;
}

// Counts occupied slots, not products: goods sharing the last slot count as one. That is enough
// for ScanSequence, which asks only whether the count is zero.
int CashRegister::ProductsOnCounter() const {
  int n = 0;
  for (const auto& s : Slots)
    if (s && s->childCount() > 0) ++n;
  return n;
}

// AmountDue strips exactly one trailing character, so the "$" must stay last and single.
void CashRegister::SetTotalText(float sum) {
  if (PriceTotal) PriceTotal->text = Fixed2(sum) + "$";
}

// The day-end part comes before the lock check, so it works whether or not the player stands at
// the register. While customers remain, the day-end flag stays set and the first branch repeats
// each frame; once TotalClients reaches 0 the second branch takes over.
void CashRegister::Update() {
  const bool dayEnd = StoreDayEnd::Get();
  if (dayEnd && TotalClients > 0) {
    if (TutorialFlag(TutorialState::ProcessComplete) == 0) {
      SetTutorialFlag(TutorialState::ProcessComplete, 1);
      if (TutorialManager::instance) TutorialManager::instance->ShowTutorial(TutorialState::EndDay);
    }
    // This flag is shared by both branches, so a player already warned while customers were inside
    // gets no second notice when the last one leaves.
    if (!customerNighttextBool) {
      customerNighttextBool = true;
      notices::Post({"YOU NEED TO DEAL ALL CUSTOMERS INSIDE SHOP"});
      notices::Post({"NO NEW CUSTOMER WILL COME AT NIGHT"});
    }
    SetActive(dayEndCanvas2, true);
  } else if (dayEnd && TotalClients == 0) {
    if (_controller)
      if (auto* ui = _controller->gameObject()->GetComponent<ToviUI>())
        if (ui->dayEnd) ui->dayEnd->gameObject()->SetActive(true);
    if (TutorialFlag(TutorialState::ProcessComplete) == 0) {
      SetTutorialFlag(TutorialState::ProcessComplete, 1);
      if (TutorialManager::instance) TutorialManager::instance->ShowTutorial(TutorialState::EndDay);
    }
    if (!customerNighttextBool) {
      customerNighttextBool = true;
      notices::Post({"NO NEW CUSTOMER WILL COME AT NIGHT"});
    }
    SetActive(dayEndCanvas2, false);
    SetActive(dayEndCanvas1, true);
    // Lowering the flag makes this branch run once per day end; otherwise it would reopen the
    // canvas every frame.
    StoreDayEnd::Set(false);
  }
  if (!IsLocked) return;
  if (CharacterManager) {
    if (CharacterManager->_Controller) CharacterManager->_Controller->SetEnabled(false);
    if (FlyOut) {
      const glm::vec3 f = FlyOut->position();
      const glm::vec3 p = CharacterManager->transform()->position();
      // Only x and z come from FlyOut; the player keeps their own height. This is repeated every
      // frame while locked.
      CharacterManager->transform()->SetPosition({f.x, p.y, f.z});
    }
  }
  if (!IsBussy) ServingLogic();
}

void CashRegister::ServingLogic() {
  if (TotalClients > 0 && !UsingCharacter) {
    // Walks backwards so that an erase doesn't shift entries still to be checked. TotalClients
    // drops with each dead entry, since Update judges the end of the day by it.
    for (std::size_t i = Clients.size(); i-- > 0;)
      if (!Clients[i]) {
        Clients.erase(Clients.begin() + static_cast<std::ptrdiff_t>(i));
        TotalClients = std::max(0, TotalClients - 1);
      }
    if (!Clients.empty()) UsingCharacter = Clients[0];
  }
  NPC* npc = Serving();
  if (npc && npc->IsArrivedCashier) {
    // Set before the coroutine starts: the next Update must not start a second serving, and an
    // early exit inside the sequence must be able to lower it again.
    IsBussy = true;
    StartCoroutine(ServingSequence(npc));
  }
}

// Holds the customer by Ref, so a customer destroyed during a wait reads as null. Each such exit
// clears IsBussy and UsingCharacter, without which no further customer would be served.
engine::Coroutine CashRegister::ServingSequence(engine::Ref<NPC> customer) {
  if (!customer) {
    IsBussy = false;
    UsingCharacter = nullptr;
    co_return;
  }
  if (customer->Agent) customer->Agent->SetEnabled(false);
  if (customer->ShoppingBasket) customer->ShoppingBasket->gameObject()->SetActive(false);
  // Pull the customer to the counter.
  float t = 0.f;
  // Blends from the current position, not the starting one, with a growing t, so the pull speeds
  // up. From 1 m away at 50 frames a second it gets within 0.2 m, and snaps, after about 0.4 s
  // rather than the 2 s t needs to reach 1.
  while (customer && FacePosition && t < 1.f) {
    engine::Transform* ct = customer->transform();
    if (Distance(ct->position(), FacePosition->position()) < 0.2f) t = 1.f;
    ct->SetPosition(glm::mix(ct->position(), FacePosition->position(), std::clamp(t, 0.f, 1.f)));
    t += engine::Time::deltaTime * 0.5f;
    if (t < 1.f) co_await engine::NextFrame();
  }
  if (!customer) {
    IsBussy = false;
    UsingCharacter = nullptr;
    co_return;
  }
  if (FacePosition) customer->transform()->SetRotation(FacePosition->rotation());
  customer->RunAnimation(AnimationModeStart::Idle);
  customer->PlayAnim("MiddlePick");
  co_await engine::Wait(1.5);
  if (!customer) {
    IsBussy = false;
    UsingCharacter = nullptr;
    co_return;
  }
  int laid = 0;
  // A copy, so the loop doesn't touch the customer's own list across its waits; the customer is
  // checked again only after the last product.
  const std::vector<engine::Ref<ItemInfo>> items = customer->Items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    co_await engine::Wait(0.2);
    ItemInfo* info = items[i].get();
    if (!info || Slots.empty()) continue;
    engine::GameObject* g = info->gameObject();
    g->SetActive(true);
    auto* outline = g->GetComponent<engine::Outline>();
    if (!outline) outline = g->AddComponent<engine::Outline>();
    outline->color = {0.f, 1.f, 0.f, 1.f};
    outline->width = 0.2f * 20.f;
    outline->SetEnabled(true);
    // Tappable: the player scans it with a tap.
    if (!g->GetComponent<InteractWithItem>()) g->AddComponent<InteractWithItem>();
    if (!g->GetComponent<engine::Collider>()) {
      auto* box = g->AddComponent<engine::BoxCollider>();
      box->isTrigger = true;
      box->center = {0, 0.1f, 0};
      box->size = {0.16f, 0.22f, 0.16f};
    }
    // Goods beyond the last slot pile up on it: with 4 slots, the item at index 5 goes to slot 3.
    engine::Transform* slot = Slots[std::min(i, Slots.size() - 1)].get();
    if (!slot) continue;
    g->transform()->SetParent(slot, false);
    g->transform()->SetLocalPosition(glm::vec3(0.f));
    g->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    g->transform()->SetLocalScale(glm::vec3(0.05f));
    engine::Tween::Scale(g->transform(), 1.f, 0.3f).SetEase(engine::Ease::OutBounce);
    ToviAudioManager::Play(&ToviAudioManager::PopUpItemOnCashierTable);
    ++TotalItemScane;
    ++laid;
  }
  co_await engine::EndOfFrame();
  if (!customer) {
    IsBussy = false;
    UsingCharacter = nullptr;
    co_return;
  }
  if (laid == 0) {
    // Nothing to scan: the order could never complete, so the customer is let go and the
    // register serves the next one.
    customer->releasedWithoutSale = true;
    // The mark above has to come first, because removeClient reads it to credit 0.
    removeClient(customer.get());
    co_return;
  }
  // Set only once everything is laid out. ScanSequence won't close an order while this is 0, so
  // scanning the first product before the second is laid, with the counter briefly empty, doesn't
  // end the order early.
  orderItems_ = laid;
  if (BOOL) BOOL->IsBusyWithItems = true;
}

void CashRegister::MoveItemToScan(ItemInfo* item) {
  if (ToviController::currentGameState != GameState::GameRun || !item) return;
  engine::Transform* t = item->transform();
  engine::Transform* slot = t->parent();
  // Only a direct child of a counter slot can be scanned. ScanSequence moves the product to
  // another parent, so one already counted is refused here.
  const bool onCounter =
      slot && std::any_of(Slots.begin(), Slots.end(), [&](const auto& s) { return s.get() == slot; });
  if (!onCounter || scanningNow_.count(item) > 0) return;
  // A product in flight is still a child of its slot, so this set is what stops a second tap from
  // charging it twice.
  scanningNow_.insert(item);
  StartCoroutine(ScanSequence(t));
}

engine::Coroutine CashRegister::ScanSequence(engine::Ref<engine::Transform> product) {
  engine::Transform* target =
      EndSlots.empty()
          ? nullptr
          : EndSlots[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(EndSlots.size())))].get();
  float t = 0.f;
  // Eases like the pull in ServingSequence, snapping within 0.1 m. With no end slot the loop is
  // skipped and the product is counted at once.
  while (product && target && t < 1.f) {
    if (Distance(product->position(), target->position()) < 0.1f) t = 1.f;
    product->SetPosition(glm::mix(product->position(), target->position(), std::clamp(t, 0.f, 1.f)));
    t += engine::Time::deltaTime * 0.5f;
    if (t < 1.f) co_await engine::NextFrame();
  }
  if (!product) co_return;
  // The scanner beeps as the product is counted.
  ToviAudioManager::Play(&ToviAudioManager::scanningItemAudioSource);
  ItemInfo* info = product->gameObject()->GetComponent<ItemInfo>();
  const float price = SalePrice(info);
  // Receipt row.
  if (ContainerItems && ContainerItems->childCount() > 0) {
    // Child 0 is the template row and must survive; CLearMacina deletes from child 1 on. Within a
    // row, child 0 shows the name and child 1 the price.
    engine::GameObject* row = engine::Instantiate(ContainerItems->GetChild(0)->gameObject(), ContainerItems.get());
    if (row->transform()->childCount() > 0)
      if (auto* name = row->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
        name->text = info ? info->ItemName : std::string();
    if (row->transform()->childCount() > 1)
      if (auto* p = row->transform()->GetChild(1)->gameObject()->GetComponent<engine::Text>())
        p->text = "$" + Fixed2(price);
    row->SetActive(true);
  }
  // Off the counter slot: it waits past the scanner.
  product->SetParent(target ? target : transform(), true);
  // The sum is kept here unrounded; the label only shows it to two decimals.
  runningTotal_ += price;
  if (NPC* npc = Serving()) npc->PriceTotal = runningTotal_;
  SetTotalText(runningTotal_);
  co_await engine::EndOfFrame();
  if (!product) co_return;
  CashItems.push_back(product);
  if (info) scanningNow_.erase(info);
  // An empty counter is not enough. If two products arrive in the same frame, both have left their
  // slots, but the second is still in scanningNow_ when the first gets here, so the order waits
  // until both are in CashItems. orderComplete_ keeps the books from being filled twice.
  if (ProductsOnCounter() == 0 && scanningNow_.empty() && !orderComplete_ && orderItems_ > 0) {
    orderComplete_ = true;
    NPC* npc = Serving();
    if (npc) {
      // The cash or card in the customer's hand is shown only if the payment screen isn't already
      // up, which takes both canvases active.
      const bool paying = CharacterManager && CharacterManager->myCanvas && CharacterManager->cashUiCanvas &&
                          CharacterManager->myCanvas->activeInHierarchy() &&
                          CharacterManager->cashUiCanvas->activeInHierarchy();
      if (!paying) {
        auto& hand = npc->Mode == ModePayement::Cash ? npc->CashHandy : npc->Bankcard;
        if (hand) hand->gameObject()->SetActive(true);
      }
      npc->PlayAnim("GiveCashAnim");
      AnalyticsManager::TriggerFirebaseEvent(npc->Mode == ModePayement::Cash ? "HoldingCash" : "HoldingCard");
    }
    std::vector<std::string> units;
    for (auto& c : CashItems) {
      ItemInfo* i = c ? c->gameObject()->GetComponent<ItemInfo>() : nullptr;
      if (!i) continue;
      CalculateProfit(i);
      CalculateSaleAndPurchase(i);
      units.push_back(i->ItemName);
    }
    // Adds one entry per order to each list; EndDayBtnPressend sums them. The running sums are
    // zeroed below so the next order starts clean.
    totalOrderProfitList.push_back(perOrderTotalProfit);
    totalSalePriceList.push_back(perOrderTotalSale);
    totalPurchasingPriceList.push_back(perOrderTotalPurchase);
    // Held for removeClient, which passes it to the customer as cashToCredit. A card order leaves
    // 0 here.
    globalPerorderProfitForCashAdd = npc && npc->Mode == ModePayement::Cash ? perOrderTotalSale : 0.f;
    if (npc) {
      npc->saleCost = perOrderTotalPurchase;
      npc->saleUnits = std::move(units);
    }
    perOrderTotalProfit = perOrderTotalSale = perOrderTotalPurchase = 0.f;
    if (BOOL) BOOL->IsCheckingMethode = true;
  }
  co_await engine::Wait(0.1);
  if (!product) co_return;
  product->gameObject()->SetActive(false);
  listScannedItems.emplace_back(product->gameObject());
}

// A product priced 3.00 with a Priceitem of 2.00 adds 1.00; one priced below its Priceitem lowers
// the order's profit.
void CashRegister::CalculateProfit(ItemInfo* item) {
  if (item) perOrderTotalProfit += SalePrice(item) - item->Priceitem;
}

void CashRegister::CalculateSaleAndPurchase(ItemInfo* item) {
  if (!item) return;
  perOrderTotalSale += SalePrice(item);
  perOrderTotalPurchase += item->Priceitem;
}

// Ends the order for both sides: sends the customer off, then returns the register to its idle
// state so that Update can pick the next one.
void CashRegister::removeClient(NPC* customer) {
  if (!customer) return;
  customer->FinishShopping = true;
  customer->IsGoAway = true;
  customer->ItsTooLong = false;
  // Read before the shared amount is zeroed on the next line; the zeroing keeps it from reaching a
  // later customer.
  customer->cashToCredit = customer->releasedWithoutSale ? 0.f : globalPerorderProfitForCashAdd;
  globalPerorderProfitForCashAdd = 0.f;
  customer->PlayAnim("Movement");
  // Dead entries go along with this customer, and the count falls by as many: with 3 clients, one
  // of them destroyed, 2 are erased and 1 remains.
  const auto before = Clients.size();
  Clients.erase(std::remove_if(Clients.begin(), Clients.end(),
                               [&](const auto& r) { return !r || r.get() == customer->transform(); }),
                Clients.end());
  TotalClients = std::max(0, TotalClients - static_cast<int32_t>(before - Clients.size()));
  TotalItemScane = 0;
  CLearMacina();
  CashItems.clear();
  scanningNow_.clear();
  UsingCharacter = nullptr;
  IsBussy = false;
  orderComplete_ = false;
  orderItems_ = 0;
  runningTotal_ = 0.f;
  if (BOOL) BOOL->IsBusyWithItems = false;
}

// Takes a customer out of the queue without touching the order, unlike removeClient.
void CashRegister::Forget(engine::Transform* customer) {
  const auto before = Clients.size();
  Clients.erase(std::remove_if(Clients.begin(), Clients.end(), [&](const auto& r) { return r.get() == customer; }),
                Clients.end());
  TotalClients = std::max(0, TotalClients - static_cast<int32_t>(before - Clients.size()));
  // During a serving the reference is left alone, since ServingSequence or removeClient clears it
  // together with the rest of the order.
  if (UsingCharacter.get() == customer && !IsBussy) UsingCharacter = nullptr;
}

void CashRegister::CLearMacina() {
  // Runs from the last row down to 1, so the indices still to come hold whether or not a destroyed
  // row leaves at once. Row 0 stays as the template for ScanSequence.
  if (ContainerItems)
    for (int i = ContainerItems->childCount() - 1; i >= 1; --i)
      engine::Destroy(ContainerItems->GetChild(i)->gameObject());
  if (PriceTotal) PriceTotal->text = "$0";
}

// Sums the per-order lists without emptying them, so pressing again shows the same figures. The
// panel opens even when its layout lacks the expected children; the texts are then left as they
// are.
void CashRegister::EndDayBtnPressend() {
  SetActive(_endDayPanel, true);
  float profit = 0.f, purchase = 0.f, sale = 0.f;
  for (float f : totalOrderProfitList) profit += f;
  for (float f : totalPurchasingPriceList) purchase += f;
  for (float f : totalSalePriceList) sale += f;
  if (!_endDayPanel || _endDayPanel->transform()->childCount() == 0) return;
  engine::Transform* box = _endDayPanel->transform()->GetChild(0);
  if (box->childCount() == 0) return;
  box = box->GetChild(0);
  // The order must match the layout: children 1, 2 and 3 of the inner box show profit, purchase
  // and sale, and child 0 is skipped.
  const float values[3] = {profit, purchase, sale};
  for (int i = 0; i < 3; ++i)
    if (box->childCount() > i + 1)
      if (auto* t = box->GetChild(i + 1)->gameObject()->GetComponent<engine::Text>()) t->text = "$" + Fixed2(values[i]);
}
