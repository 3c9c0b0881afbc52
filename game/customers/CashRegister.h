#pragma once
// The main checkout. While the player stands behind the counter it takes the first customer in
// line, pulls it to the counter and lays its products out; the player taps each to scan it, the
// running total and the receipt grow, and when the last is scanned the customer offers cash or a
// card (the player's payment handling takes over until it calls removeClient). It keeps the
// day's profit, sale and purchase figures and watches the evening while customers are inside.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

class BooleanManager;
class ToviController;
class ToviCharacter;
class ItemInfo;
class NPC;

class CashRegister final : public engine::Behaviour {
  TOVI_COMPONENT(CashRegister)

 public:
  engine::Ref<BooleanManager> BOOL;
  engine::Ref<ToviController> _controller;
  bool IsLocked = false;  // the player stands behind the counter
  engine::Ref<engine::Transform> FlyOut;
  engine::Ref<engine::Transform> UsingCharacter;
  engine::Ref<engine::Transform> FacePosition;
  engine::Ref<engine::Transform> ContainerItems;  // receipt list; child 0 is the row template
  engine::Ref<engine::Transform> BankInput;
  engine::Ref<engine::Transform> CameraReference;  // the payment view
  std::vector<engine::Ref<engine::Transform>> Slots;
  std::vector<engine::Ref<engine::Transform>> EndSlots;
  engine::Ref<ToviCharacter> CharacterManager;
  engine::Ref<engine::Text> PriceTotal;
  engine::Ref<engine::Text> customerChange, customerReciving, guideText, givingText;
  int32_t TotalClients = 0;
  int32_t TotalItemScane = 0;
  bool IsBussy = false;
  std::vector<engine::Ref<engine::Transform>> Clients;
  std::vector<engine::Ref<engine::Transform>> CashItems;
  engine::Ref<engine::GameObject> _endDayPanel;
  engine::Ref<engine::GameObject> dayEndCanvas1, dayEndCanvas2;
  float perOrderTotalProfit = 0.f, perOrderTotalSale = 0.f, perOrderTotalPurchase = 0.f;
  std::vector<float> totalOrderProfitList, totalPurchasingPriceList, totalSalePriceList;
  std::vector<engine::Ref<engine::GameObject>> listScannedItems;
  bool customerNighttextBool = false;
  float globalPerorderProfitForCashAdd = 0.f;

  void Start() override;
  void Update() override;

  // A laid-out product was tapped: scans it (only while the game runs).
  void MoveItemToScan(ItemInfo* item);
  // The payment was accepted: ends the served customer's sale.
  void removeClient(NPC* customer);
  void CLearMacina();
  void EndDayBtnPressend();
  void CalculateProfit(ItemInfo* item);
  void CalculateSaleAndPurchase(ItemInfo* item);
  // A queued customer gave up: it leaves the list (the one being served is released too).
  void Forget(engine::Transform* customer);

  // The served customer, or null.
  NPC* Serving() const;
  // The amount due as `PriceTotal` shows it ("12.50$"): the one place the payment reads it from;
  // nullopt while it shows no amount.
  std::optional<float> AmountDue() const;
  // A number in the C locale, the whole text; false for anything else.
  static bool ParseAmount(const std::string& text, float* out);
  // The sum of the scanned products of the served customer (what the total text shows).
  float RunningTotal() const { return runningTotal_; }
  // Products laid out and not yet scanned.
  int ProductsOnCounter() const;
  // Every product of the served customer scanned and its payment asked for.
  bool paymentOffered() const { return orderComplete_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  void ServingLogic();
  engine::Coroutine ServingSequence(engine::Ref<NPC> customer);
  engine::Coroutine ScanSequence(engine::Ref<engine::Transform> product);
  void SetTotalText(float sum);
  float runningTotal_ = 0.f;
  int orderItems_ = 0;          // products laid out for the served customer
  bool orderComplete_ = false;  // its payment has been offered
  std::set<const ItemInfo*> scanningNow_;
};
