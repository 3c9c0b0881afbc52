#pragma once
// The objective chain after the tutorial's delivery steps: serve 4 customers, order products,
// serve 8, buy a licence, serve 12, buy a shelf, serve 15, buy an expansion, then a repeating
// pair (order more, serve a growing number). The manager shows one objective's screen at a time;
// the actions that complete objectives live with their features and call the operations below.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/progress/ObjectiveState.h"

struct ObjectiveData {
  ObjectiveState objectiveState = ObjectiveState::Perform4CheckOuts;
  engine::Ref<engine::GameObject> objectiveScreen;
};

class ObjectiveManager : public engine::Behaviour {
  TOVI_COMPONENT(ObjectiveManager)

 public:
  static inline engine::Ref<ObjectiveManager> instance;

  // Saved counters of the checkout objectives and the repeating target.
  static constexpr const char* kCount4 = "totalCheckOutsObjective4";
  static constexpr const char* kCount8 = "totalCheckOutsObjective8";
  static constexpr const char* kCount12 = "totalCheckOutsObjective12";
  static constexpr const char* kCount15 = "totalCheckOutsObjective15";
  static constexpr const char* kCountGeneric = "totalCheckOutsObjectiveGeneric";
  static constexpr const char* kGenericTotal = "CheckOutsObjectiveGenericTotal";

  // The screens, in chain order: the start check shows the first open one.
  std::vector<ObjectiveData> objectiveData;
  engine::Ref<engine::GameObject> _currentObjectiveScreen;
  ObjectiveState _currentObjectiveState = ObjectiveState::Perform4CheckOuts;

  void Awake() override;
  void Start() override;

  // Hides the current screen; shows the first screen of `state` whose objective is still open.
  void ShowObjective(ObjectiveState state);
  void HideObjective();
  // At every play-scene start: hides done screens and shows the first open one, once the
  // fast-delivery tutorial step is done.
  void CheckLastObjectiveOn();

  // Completions, called by the features that own the actions.
  // A customer finished paying (after "totalCheckOuts" rose).
  static void CheckoutCompleted();
  // An order was confirmed on the computer (before its money check).
  static void OrderConfirmed();
  // One big-box (furniture) line of a confirmed order, after its boxes were created.
  static void BigBoxOrdered();
  // A delivery timer was skipped with an advertisement or energy.
  static void DeliverySkipped();
  // A delivery arrived by its timer.
  static void DeliveryArrived();
  static void LicenceBought();
  // The expansion that opens the first room.
  static void FirstExpansionBought();

  // The repeating objective's target: "CheckOutsObjectiveGenericTotal" (20 when absent).
  static int GenericTarget();

  void Fields(engine::FieldVisitor& v) override;

 private:
  static void Show(ObjectiveState state);
  static void ShowObjectiveCards();
  void ShowGenericTotal();
};
