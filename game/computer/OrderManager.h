#pragma once
// Times the paid deliveries one after another. The running order's remaining time and its
// energy price are shown in its two texts; when the time is up its box is shown with "Order has
// arrived!". The wait can be skipped by a rewarded advertisement or by paying the energy price.
// Every change of the queue is written to the store at once, so deliveries that were paid for
// survive the game closing (or being killed) and arrive after the next start.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/computer/PendingDeliveries.h"

class ToviController;

// "mm:ss" of a remaining time, whole minutes and whole seconds (75.5 s reads 01:15).
std::string FormatOrderTimer(float seconds);

class OrderManager : public engine::Behaviour {
  TOVI_COMPONENT(OrderManager)

 public:
  class Order {
   public:
    float remainingTime = 0.f;
    engine::Ref<engine::Text> timerText;
    int energy = 0;
    engine::Ref<engine::Text> energyText;
    bool isCompleted = false;
    engine::Ref<engine::GameObject> objectt;
    engine::Event<Order*> OnOrderCompleted;
    // What brings the order back after a restart.
    pendingdeliveries::Entry saved;
  };

  static inline engine::Ref<OrderManager> instance;
  // Wall-clock milliseconds; tests replace it.
  static inline std::function<int64_t()> WallClockMs;

  engine::Ref<ToviController> toviController;
  engine::Ref<engine::GameObject> orderTimerPrefab;
  engine::Ref<engine::Transform> timerParent;
  engine::Ref<engine::GameObject> energyTextPrefab;
  engine::Ref<engine::Transform> energyParent;
  std::deque<std::shared_ptr<Order>> orderQueue;
  std::shared_ptr<Order> currentOrder;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Creates the order's texts and times it after the ones before it. `saved` describes its box so
  // that it can be made again after a restart.
  Order* PlaceOrder(float deliveryTime, engine::GameObject* gameObject1, int energy,
                    pendingdeliveries::Entry saved = {});
  void CompleteCurrentOrderByAd();
  void RewardSkipTime(const std::string& s);
  void CompleteCurrentOrderByEnergy();

  // Orders not yet arrived, the running one first (automation).
  std::vector<const Order*> Pending() const;
  // Writes the queue to the store (done after every change).
  void SavePending() const;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("toviController", toviController);
    v("orderTimerPrefab", orderTimerPrefab);
    v("timerParent", timerParent);
    v("energyTextPrefab", energyTextPrefab);
    v("energyParent", energyParent);
  }

 private:
  void CompleteOrder(Order& order);
  static void ShowProcessCompleteHint();
  void DestroyTexts(Order& order);
  void StartNext();
  void ShowContainers(bool on);
  void AfterSkip();
  void RestorePending();
  bool restoring_ = false;
};
