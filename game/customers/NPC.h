#pragma once
// One customer, from the entrance to the exit: walks in, lingers, judges the shop (closed, empty,
// full, out of stock, prices), picks one to five products from one shelf unit, queues at the main
// register or a side cashier, is served, takes the rewards to the store and walks out.
//
// Besides the shopping rules, a customer never stays stuck: one that makes no headway towards
// where it is going for `StuckGiveUpTime` seconds gives up and walks out (earning nothing), and
// one that cannot even reach the exit in that time is removed where it stands.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/progress/DayLedger.h"

class ToviNPC;
class BooleanManager;
class ToviController;
class CashRegister;
class SideCashier;
class ItemInfo;
class CustomerShelf;
class ToviAudioManager;

enum class ModePayement : int32_t { MasterCard = 0, Cash = 1 };
enum class AnimationModeStart : int32_t { Walk = 0, Idle = 1, GiveCash = 2, GiveCard = 3 };

class NPC : public engine::Behaviour {
  TOVI_COMPONENT(NPC)

 public:
  engine::Ref<engine::NavMeshAgent> Agent;
  engine::Ref<engine::CapsuleCollider> Cold;
  engine::Ref<engine::Animator> Anim;
  engine::Ref<ToviNPC> ManagerNPC;
  engine::Ref<engine::Component> SelectedShelf;  // a CustomerShelf
  engine::Ref<BooleanManager> BOOL;
  engine::Ref<ToviController> Controller;
  engine::Ref<::CashRegister> CashRegister;
  engine::Ref<engine::Transform> Target;
  engine::Ref<engine::Transform> StartPosition, EndPosition;
  engine::Ref<engine::Transform> LookAtWindow;
  engine::Ref<engine::Transform> PayingZone;
  engine::Ref<engine::Transform> ShoppingBasket, Paperbag, Bankcard, CashHandy;
  bool IsGoAway = false;
  bool Arrived = false;
  bool IsHoldWaiting = false;
  bool LastStep = false;
  bool FixedEmpty = false;
  bool IsArrivedCashier = false;
  bool FinishShopping = false;
  bool ItsTooLong = false;
  bool CheckpriceOnce = false;
  float TimeFixed = 1.f;
  float WaitingTime = 1.f;
  float IsWaitingTooLong = 5.f;
  float PriceTotal = 0.f;
  ModePayement Mode = ModePayement::MasterCard;
  std::vector<engine::Ref<ItemInfo>> Items;
  bool itemNotFound = false, finishCheckOut = false, profitAdBool = false;
  std::vector<std::string> itemsNames{"WATER",         "VIN CHIPS",      "BIG EGG",  "VANILLA YOGURT",
                                      "SOFT CLEANSER", "PIZZA MUSHROOM", "PURE BEEF"};

  // Seconds without headway before a walking customer gives up.
  float StuckGiveUpTime = 20.f;
  // Money this customer hands to the shop when its sale ends (a cash sale at the main register).
  float cashToCredit = 0.f;
  // The purchase price of what the register scanned for this customer (the sale's cost).
  float saleCost = 0.f;
  // The name of each unit the register scanned for this customer, once per unit.
  std::vector<std::string> saleUnits;
  // Set by the register for a customer it released without a sale (nothing to scan).
  bool releasedWithoutSale = false;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  bool OnInvoke(std::string_view method) override;

  void RunAnimation(AnimationModeStart mode);
  void MoveTarget();
  engine::Coroutine LoadingAction();
  void GoToPose();
  void DelayForLeaveCashCounter();

  // The checkout this customer joined (main register or a side cashier), or null.
  engine::Component* Checkout() const { return checkout_.get(); }
  bool AtMainRegister() const { return checkoutIsMain_; }
  // Its place in its queue (0 at the head), or -1 when not queueing.
  int QueuePlace() const;
  // walking, browsing, picking, queueing, paying, leaving.
  std::string StateName() const;
  // Gives up where it stands: releases its shelf and queue place and walks out.
  void GiveUp();
  // Plays a state of its animator if it has one.
  void PlayAnim(std::string_view state);
  // The model's name tells the voice: names beginning "female" speak with the women's lines.
  bool IsFemale() const;
  // Plays the women's or the men's line of the audio manager, by IsFemale.
  void Voice(engine::Ref<engine::AudioSource> ToviAudioManager::*male,
             engine::Ref<engine::AudioSource> ToviAudioManager::*female) const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  CustomerShelf* Shelf() const;
  void ReleaseShelf();
  void LeaveQueue();
  void Notify(const std::string& line);
  // Shows a text in the speech bubble (the first child) for a few seconds.
  void Say(const std::string& text);
  void WalkTo(const glm::vec3& p);
  void LeaveStep();  // walk to the exit and be removed there
  void RemoveSelf();
  void EndOfSale();
  void WatchHeadway(const glm::vec3& goal, float dt);
  void Face(const glm::vec3& point);
  // Tells the day's ledger once why this customer left without buying.
  void LeftWithoutBuying(TurnAway reason);
  engine::Coroutine ReadySignal();
  // The steps of MoveTarget.
  void GoAway(const std::string& line, TurnAway reason, engine::Ref<engine::AudioSource> ToviAudioManager::*male,
              engine::Ref<engine::AudioSource> ToviAudioManager::*female);
  void GoAwayFromEmptyShop();
  // Claims the first free stocked unit it can reach; leaves when every unit is claimed.
  void ChooseShelf(float dt);
  // The price judgement; true when the customer refused a price and gives up.
  bool RefusesAPrice(CustomerShelf& unit);
  // Walks to the unit's stand and starts picking there.
  void ApproachShelf(CustomerShelf& unit, const glm::vec3& pos);
  // The steps of LoadingAction.
  // Plays a pick animation and returns its clip's length, 3.7 s shorter when shortened.
  float ClipLength(std::string_view state, bool shortened);
  void TakeIntoBag(engine::Transform* item);
  // Into the last empty place of the basket.
  void PutIntoBasket(engine::Transform* item);

  engine::Ref<engine::Component> checkout_;
  bool checkoutIsMain_ = false;
  bool goingToPose_ = false;
  bool arrivedAtPlace_ = false;
  bool removed_ = false;
  bool endOfSaleDone_ = false;
  bool toldLedger_ = false;
  engine::Ref<engine::GameObject> queueHead_;
  // Headway watch.
  float stuckFor_ = 0.f;
  float bestDistance_ = 1e30f;
  glm::vec3 watchedGoal_{1e30f};
};
