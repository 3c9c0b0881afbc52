/*
 * Runs a queue of paid deliveries in which one order at a time counts down. PlaceOrder makes an
 * order current or queues it; Update, the rewarded advertisement or an energy payment then ends
 * the wait. These three paths share the same steps: CompleteOrder fires the event that delivers
 * the box, DestroyTexts removes the rows, and StartNext promotes the next order and saves the
 * list. StartNext has to come last, because until then the arrived order is still current and
 * would be saved as pending. Start rebuilds the queue from the store.
 */
#include "game/computer/OrderManager.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/computer/ComputerHooks.h"
#include "game/computer/Delivery.h"
#include "game/core/Notices.h"
#include "game/core/NumberFormat.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/progress/Energy.h"
#include "game/progress/TutorialManager.h"
#include "game/progress/TutorialState.h"
#include "game/settings/ToviAudioManager.h"

using Tovimont::ToviBackend;

namespace {

// Wall-clock time is used because the stamp is compared after a restart, when a clock counted from
// the program's start would have begun again.
int64_t NowMs() {
  if (OrderManager::WallClockMs) return OrderManager::WallClockMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SetActive(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// The text that shows a number in a copied row: its child "Time" / "Value" if it has one, else
// the first text in it.
engine::Text* RowText(engine::GameObject* row, const char* child) {
  if (!row) return nullptr;
  if (engine::Transform* t = row->transform()->Find(child))
    if (auto* text = t->gameObject()->GetComponent<engine::Text>()) return text;
  return row->GetComponentInChildren<engine::Text>(true);
}

// The copied row a text sits in: the ancestor that is a direct child of the container.
engine::GameObject* RowOf(engine::Text* text, engine::Transform* container) {
  engine::Transform* t = text->gameObject()->transform();
  while (t->parent() && t->parent() != container) t = t->parent();
  return t->gameObject();
}

}  // namespace

std::string FormatOrderTimer(float seconds) {
  // Both parts are rounded down: 125.9 s gives 2 minutes and fmod leaves 5.9, so it reads 02:05.
  // Minutes do not roll over into hours, so 3700 s reads 61:40.
  const int minutes = static_cast<int>(std::floor(seconds / 60.f));
  const int secs = static_cast<int>(std::floor(std::fmod(seconds, 60.f)));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
  return buf;
}

void OrderManager::Awake() {
  if (!instance) instance = this;
}

void OrderManager::Start() {
  if (!toviController) toviController = ToviController::instance;
  RestorePending();
  // Checked after the restore, since restored orders go through PlaceOrder, which shows the
  // containers itself.
  if (!currentOrder && orderQueue.empty()) ShowContainers(false);
}

void OrderManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void OrderManager::ShowContainers(bool on) {
  if (timerParent) timerParent->gameObject()->SetActive(on);
  if (energyParent) energyParent->gameObject()->SetActive(on);
}

// The returned pointer does not own the order. The manager holds it in currentOrder or orderQueue
// and lets go of it once the order has arrived, so callers should not keep the pointer beyond
// that.
OrderManager::Order* OrderManager::PlaceOrder(float deliveryTime, engine::GameObject* gameObject1, int energy,
                                              pendingdeliveries::Entry saved) {
  auto order = std::make_shared<Order>();
  if (orderTimerPrefab) {
    engine::GameObject* row = engine::Instantiate(orderTimerPrefab.get(), timerParent.get());
    row->SetActive(true);
    order->timerText = RowText(row, "Time");
    if (engine::Transform* name = row->transform()->Find("Name"))
      if (auto* t = name->gameObject()->GetComponent<engine::Text>()) t->text = saved.product;
  }
  if (energyTextPrefab) {
    engine::GameObject* row = engine::Instantiate(energyTextPrefab.get(), energyParent.get());
    row->SetActive(true);
    order->energyText = RowText(row, "Value");
  }
  order->remainingTime = deliveryTime;
  order->energy = energy;
  order->objectt = gameObject1;
  order->saved = std::move(saved);
  // The listener runs much later, so it holds a Ref and tests it instead of capturing `this`. If
  // the manager is gone, the controller's own instance is used.
  const engine::Ref<OrderManager> me(this);
  order->OnOrderCompleted.AddListener([me](Order* o) {
    if (!o || !o->objectt) return;
    delivery::Arrive(me && me->toviController ? me->toviController.get() : ToviController::instance.get(),
                     o->objectt.get());
  });
  Order* raw = order.get();
  // A queued order already has its rows, but Update writes the numbers of the current order alone,
  // so a waiting row keeps its prefab text until its turn.
  if (currentOrder) {
    orderQueue.push_back(std::move(order));
  } else {
    currentOrder = std::move(order);
    ShowContainers(true);
  }
  // During a restore the queue is still being filled; saving now would replace the full stored
  // list with a partial one. RestorePending saves once at the end.
  if (!restoring_) SavePending();
  return raw;
}

void OrderManager::Update() {
  if (!currentOrder) return;
  const std::shared_ptr<Order> keep = currentOrder;  // alive until this step is done
  Order& o = *keep;
  o.remainingTime -= static_cast<float>(engine::Time::deltaTime);
  if (o.remainingTime > 0.f) {
    if (o.timerText) o.timerText->text = FormatOrderTimer(o.remainingTime);
    if (o.energyText) o.energyText->text = FormatIntText(o.energy);
    return;
  }
  // Time beyond zero is not passed on: with 0.01 s left and a step of 0.03 s this order ends, and
  // the next one still starts with its full wait.
  o.remainingTime = 0.f;
  // The box in the shop, the day's count and the list of deliveries on the way are one write:
  // a restart never finds the box both delivered and still on its way.
  engine::PreferenceStore::Batch batch("a delivery's arrival");
  notices::Post({"Order has arrived!"});
  CompleteOrder(o);
  DestroyTexts(o);
  // Happens on one arrival at most, as the flag set here makes the condition false from then on.
  if (TutorialFlag(TutorialState::InteractComputer) == 1 && TutorialFlag(TutorialState::FastDelivery) == 0) {
    SetTutorialFlag(TutorialState::FastDelivery, 1);
    ShowProcessCompleteHint();
    if (ToviController* c = toviController.get()) {
      SetActive(c->plusBtnCash, true);
      SetActive(c->plusBtnEnergy, true);
    }
  }
  // The flag is read again so that the arrival which has just set it also gets the notification
  // canvas and the first objective.
  if (TutorialFlag(TutorialState::FastDelivery) == 1) {
    if (ToviController* c = toviController.get()) SetActive(c->notificationCanvas, true);
    if (computerhooks::ObjectiveFlag("Perform4CheckOuts") == 0) computerhooks::ShowObjective("Perform4CheckOuts");
  }
  StartNext();
}

// The next hint after the order's arrival. While the computer's own hint (close it with X) is up,
// it stays: leaving the computer moves the tutorial on (SelectedShopTabCatagory).
void OrderManager::ShowProcessCompleteHint() {
  TutorialManager* t = TutorialManager::instance.get();
  if (!t) return;
  if (t->_currentTutorialState == TutorialState::OrderSomeItems && TutorialFlag(TutorialState::OrderSomeItems) == 0)
    return;
  t->ShowTutorial(TutorialState::ProcessComplete);
}

// Marks the order before calling the listeners, so they already see it completed. The box itself
// is delivered by the listener added in PlaceOrder; the order stays current until StartNext.
void OrderManager::CompleteOrder(Order& order) {
  ToviAudioManager::Play(&ToviAudioManager::ProductArrivalAudioSource);
  order.isCompleted = true;
  order.OnOrderCompleted.Invoke(&order);
}

void OrderManager::DestroyTexts(Order& order) {
  // The text may sit deeper inside its row, so the whole row under the container is destroyed, not
  // just the text's own object.
  if (order.timerText) engine::Destroy(RowOf(order.timerText.get(), timerParent.get()));
  if (order.energyText) engine::Destroy(RowOf(order.energyText.get(), energyParent.get()));
}

void OrderManager::StartNext() {
  // This drops the manager's hold on the order, which is why callers that still use a reference to
  // it keep their own shared_ptr.
  currentOrder.reset();
  if (orderQueue.empty()) {
    ShowContainers(false);
  } else {
    currentOrder = std::move(orderQueue.front());
    orderQueue.pop_front();
  }
  // Saved even when nothing is left, otherwise the last order would come back from the old list at
  // the next start.
  SavePending();
}

// Moves the tutorial and objectives on after a skipped wait. Unlike Update, it does not ask for
// the InteractComputer step first.
void OrderManager::AfterSkip() {
  if (TutorialFlag(TutorialState::FastDelivery) == 0) {
    SetTutorialFlag(TutorialState::FastDelivery, 1);
    ShowProcessCompleteHint();
    if (ToviController* c = toviController.get()) {
      SetActive(c->plusBtnCash, true);
      SetActive(c->plusBtnEnergy, true);
    }
  }
  // Tested before the block that may show Perform4CheckOuts: this objective moves on only when
  // that one is already done.
  if (computerhooks::ObjectiveFlag("Buy2Products") == 0 && computerhooks::ObjectiveFlag("Perform4CheckOuts") == 1) {
    computerhooks::SetObjectiveFlag("Buy2Products", 1);
    computerhooks::ShowObjective("Perform8CheckOuts");
  }
  if (TutorialFlag(TutorialState::FastDelivery) == 1) {
    if (ToviController* c = toviController.get()) SetActive(c->notificationCanvas, true);
    if (computerhooks::ObjectiveFlag("Perform4CheckOuts") == 0) computerhooks::ShowObjective("Perform4CheckOuts");
  }
}

void OrderManager::CompleteCurrentOrderByAd() {
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) return;
  const engine::Ref<OrderManager> me(this);
  // The reward may come after this object is destroyed, so the callback tests its Ref before using
  // it.
  ads->ShowRewardAd([me](const std::string& s) {
    if (me) me->RewardSkipTime(s);
  });
}

void OrderManager::RewardSkipTime(const std::string& /*s*/) {
  // The order may have arrived while the advertisement was playing. The reward goes to whichever
  // order is current now, and with none it does nothing.
  if (!currentOrder) return;
  engine::PreferenceStore::Batch batch("a delivery's arrival");
  AfterSkip();
  const std::shared_ptr<Order> keep = currentOrder;
  Order& o = *keep;
  o.remainingTime = 0.f;
  CompleteOrder(o);
  DestroyTexts(o);
  StartNext();
  AnalyticsManager::TriggerFirebaseEvent("FastDeliveryUsingAD");
}

void OrderManager::CompleteCurrentOrderByEnergy() {
  if (!currentOrder) return;
  const std::shared_ptr<Order> keep = currentOrder;
  Order& o = *keep;
  const int energy = engine::PreferenceStore::Instance().GetInt(ToviRef::EnergyValue, 100);
  // Having exactly the price is enough: 5 energy pays for an order that costs 5. A refusal leaves
  // the order counting down.
  if (energy < o.energy) {
    notices::Post({"Not Enough Energy"});
    return;
  }
  // Opened before the payment so that energy, box and pending list change together; a restart
  // should not find the energy gone and the order still waiting.
  engine::PreferenceStore::Batch batch("a delivery skipped with energy");
  // Must come before o.energy is set to zero below, or nothing would be charged.
  energy::Spend(o.energy, energy, "a delivery skipped with energy");
  o.remainingTime = 0.f;
  o.energy = 0;
  CompleteOrder(o);
  DestroyTexts(o);
  AfterSkip();
  StartNext();
  AnalyticsManager::TriggerFirebaseEvent("FastDeliveryUsingEnergy");
}

std::vector<const OrderManager::Order*> OrderManager::Pending() const {
  std::vector<const Order*> out;
  // The running order goes first because the saved format, Elapse and the automation state all
  // rely on that position.
  if (currentOrder) out.push_back(currentOrder.get());
  for (const auto& o : orderQueue) out.push_back(o.get());
  return out;
}

void OrderManager::SavePending() const {
  pendingdeliveries::Saved saved;
  saved.stampMs = NowMs();
  for (const Order* o : Pending()) {
    if (o->saved.product.empty()) continue;  // nothing to make it again from
    // The stored description dates from when the order was placed, so the wait and price are taken
    // from the live order.
    pendingdeliveries::Entry e = o->saved;
    e.remaining = o->remainingTime;
    e.energy = o->energy;
    saved.orders.push_back(std::move(e));
  }
  engine::PreferenceStore::Instance().SetString(pendingdeliveries::kKey, pendingdeliveries::Encode(saved));
}

void OrderManager::RestorePending() {
  auto& store = engine::PreferenceStore::Instance();
  if (!store.HasKey(pendingdeliveries::kKey)) return;
  std::vector<std::string> problems;
  pendingdeliveries::Saved saved = pendingdeliveries::Decode(store.GetString(pendingdeliveries::kKey), &problems);
  for (const std::string& p : problems) engine::Log::Warning("Pending deliveries: " + p);
  if (saved.orders.empty()) return;
  // Milliseconds become seconds here: stamps 90000 ms apart take 90 s off the waits. A clock set
  // back gives a negative value, which Elapse ignores.
  pendingdeliveries::Elapse(saved.orders, static_cast<double>(NowMs() - saved.stampMs) / 1000.0);
  ToviController* controller = toviController.get();
  restoring_ = true;
  for (const pendingdeliveries::Entry& e : saved.orders)
    if (!delivery::Restore(controller, e, *this)) engine::Log::Warning("Pending deliveries: no product " + e.product);
  restoring_ = false;
  // Stores the shortened waits together with a new stamp; keeping the old stamp beside them would
  // deduct the same absence twice.
  SavePending();
}
