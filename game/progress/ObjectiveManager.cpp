/*
 * Leads the player through a chain of objectives whose progress lives in saved flags and counters,
 * so it survives a scene reload. Game events call the handlers, which check the flags, mark a step
 * done and show the card of the next one. Checkout goals of 4, 8, 12 and 15 alternate with an
 * order, a licence, a shelf and an expansion. After that, buying products and a growing checkout
 * goal take turns without end, each clearing the other's flag.
 */
#include "game/progress/ObjectiveManager.h"

#include <cmath>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/hub/ToviController.h"
#include "game/progress/TutorialState.h"
#include "game/settings/ToviAudioManager.h"

namespace {

using S = ObjectiveState;

engine::PreferenceStore& Store() { return engine::PreferenceStore::Instance(); }

bool FastDeliveryDone() { return TutorialFlag(TutorialState::FastDelivery) == 1; }

void Write(engine::Ref<engine::Text> ToviController::*label, int value) {
  // Without a controller or label in the scene nothing is shown, but the caller's saved counter
  // still stands.
  if (ToviController* c = ToviController::instance.get())
    if (engine::Text* t = (c->*label).get()) t->text = std::to_string(value);
}

// One checkout counter: +1, saved and shown; true when it reaches its goal.
bool Count(const char* key, engine::Ref<engine::Text> ToviController::*label, int goal) {
  const int value = Store().GetInt(key, 0) + 1;
  Store().SetInt(key, value);
  Write(label, value);
  // Stays true past the goal: with a goal of 4, both the fourth and fifth checkouts return true,
  // so callers also test ObjectiveDone to complete a step once.
  return value >= goal;
}

// A checkout objective's card shows its saved counter whenever it comes up, never the text it
// was built with.
void ShowCounter(S state) {
  switch (state) {
    case S::Perform4CheckOuts:
      Write(&ToviController::objectiveCheckouts4Text, Store().GetInt(ObjectiveManager::kCount4));
      break;
    case S::Perform8CheckOuts:
      Write(&ToviController::objectiveCheckouts8Text, Store().GetInt(ObjectiveManager::kCount8));
      break;
    case S::Perform12CheckOuts:
      Write(&ToviController::objectiveCheckouts12Text, Store().GetInt(ObjectiveManager::kCount12));
      break;
    case S::Perform15CheckOuts:
      Write(&ToviController::objectiveCheckouts15Text, Store().GetInt(ObjectiveManager::kCount15));
      break;
    case S::PerformGenericCheckOuts:
      Write(&ToviController::objectiveCheckoutsGenericText, Store().GetInt(ObjectiveManager::kCountGeneric));
      break;
    default:
      break;
  }
}

void Complete(S state, S next) {
  // The flag is saved even when no manager is in the scene; only the next card is then left
  // unshown.
  SetObjectiveFlag(state, 1);
  if (ObjectiveManager* m = ObjectiveManager::instance.get()) m->ShowObjective(next);
}

}  // namespace

void ObjectiveManager::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("_currentObjectiveScreen", _currentObjectiveScreen);
  v("_currentObjectiveState", _currentObjectiveState);
}

void ObjectiveManager::Awake() {
  if (!instance) instance = this;
}

void ObjectiveManager::Start() { CheckLastObjectiveOn(); }

// The target is stored as a float, so it is rounded to a whole number for the label.
int ObjectiveManager::GenericTarget() { return static_cast<int>(std::lround(Store().GetFloat(kGenericTotal, 20.f))); }

void ObjectiveManager::ShowGenericTotal() {
  // The goal label follows the target as it grows (22, 24, ...), not the 20 the screen was built with.
  if (ToviController* c = ToviController::instance.get())
    if (engine::Text* t = c->objectiveCheckoutsGenericTotalText.get()) t->text = "/ " + std::to_string(GenericTarget());
}

void ObjectiveManager::HideObjective() {
  if (_currentObjectiveScreen) _currentObjectiveScreen->SetActive(false);
}

void ObjectiveManager::ShowObjective(ObjectiveState state) {
  // Hiding comes first, so asking for a finished or unlisted objective leaves no card from this
  // manager on screen.
  HideObjective();
  for (ObjectiveData& d : objectiveData) {
    // Only flag 0 can be shown. A repeating objective therefore needs its flag cleared before it
    // is asked for again.
    if (d.objectiveState != state || ObjectiveFlag(state) != 0) continue;
    if (state == S::PerformGenericCheckOuts) ShowGenericTotal();
    ShowCounter(state);
    if (d.objectiveScreen) d.objectiveScreen->SetActive(true);
    ToviAudioManager::Play(&ToviAudioManager::objectiverOpenSoundAudioSource);
    _currentObjectiveScreen = d.objectiveScreen;
    _currentObjectiveState = state;
    return;
  }
}

void ObjectiveManager::CheckLastObjectiveOn() {
  // List order decides which card returns after a load: finished screens are hidden until the
  // first entry with flag 0, which is shown without the opening sound. Until the fast delivery
  // tutorial is done, the loop only hides.
  for (ObjectiveData& d : objectiveData) {
    const int flag = ObjectiveFlag(d.objectiveState);
    if (flag == 1) {
      if (d.objectiveScreen) d.objectiveScreen->SetActive(false);
      continue;
    }
    if (flag != 0 || !FastDeliveryDone()) continue;
    if (d.objectiveState == S::PerformGenericCheckOuts) ShowGenericTotal();
    if (d.objectiveScreen) d.objectiveScreen->SetActive(true);
    _currentObjectiveScreen = d.objectiveScreen;
    _currentObjectiveState = d.objectiveState;
    ShowCounter(d.objectiveState);
    return;
  }
}

void ObjectiveManager::Show(ObjectiveState state) {
  if (ObjectiveManager* m = instance.get()) m->ShowObjective(state);
}

void ObjectiveManager::CheckoutCompleted() {
  // Count changes the store inside the condition, so the tests before it decide whether this
  // checkout counts at all. This counter keeps rising after 4, which the next stage's test allows
  // for.
  if (FastDeliveryDone() && Count(kCount4, &ToviController::objectiveCheckouts4Text, 4) &&
      !ObjectiveDone(S::Perform4CheckOuts))
    Complete(S::Perform4CheckOuts, S::Buy2Products);
  // The eight are counted from zero once Buy2Products is done: if that happens after the fourth
  // checkout, the goal is met at the twelfth.
  if (Store().GetInt(kCount4) >= 4 && ObjectiveDone(S::Buy2Products) &&
      Count(kCount8, &ToviController::objectiveCheckouts8Text, 8) && !ObjectiveDone(S::Perform8CheckOuts))
    Complete(S::Perform8CheckOuts, S::PurchaseNewProductLicense);
  // The previous counter is read again after its update, so the checkout that brings it to 8 also
  // counts as the first of 12 when the licence is already bought.
  if (Store().GetInt(kCount8) >= 8 && ObjectiveDone(S::PurchaseNewProductLicense) &&
      Count(kCount12, &ToviController::objectiveCheckouts12Text, 12) && !ObjectiveDone(S::Perform12CheckOuts))
    Complete(S::Perform12CheckOuts, S::PurchaseNewShelf);
  if (Store().GetInt(kCount12) >= 12 && ObjectiveDone(S::PurchaseNewShelf) &&
      Count(kCount15, &ToviController::objectiveCheckouts15Text, 15) && !ObjectiveDone(S::Perform15CheckOuts))
    Complete(S::Perform15CheckOuts, S::PurchaseNewExpansion);
  int g = Store().GetInt(kCountGeneric, 0);
  const float t = Store().GetFloat(kGenericTotal, 20.f);
  if (Store().GetInt(kCount15) >= 15 && ObjectiveDone(S::BuyMoreProducts)) {
    ++g;
    Store().SetInt(kCountGeneric, g);
    Write(&ToviController::objectiveCheckoutsGenericText, g);
    if (static_cast<float>(g) >= t && !ObjectiveDone(S::PerformGenericCheckOuts)) {
      // Swaps the pair of flags before showing the card, since ShowObjective would skip
      // BuyMoreProducts while its flag is still 1.
      SetObjectiveFlag(S::PerformGenericCheckOuts, 1);
      SetObjectiveFlag(S::BuyMoreProducts, 0);
      Show(S::BuyMoreProducts);
    }
  }
}

void ObjectiveManager::OrderConfirmed() {
  // An order confirmed before the four checkouts are done does not count for this step.
  if (!ObjectiveDone(S::Buy2Products) && ObjectiveDone(S::Perform4CheckOuts))
    Complete(S::Buy2Products, S::Perform8CheckOuts);
  if (!ObjectiveDone(S::BuyMoreProducts) && ObjectiveDone(S::Perform15CheckOuts)) {
    SetObjectiveFlag(S::BuyMoreProducts, 1);
    SetObjectiveFlag(S::PerformGenericCheckOuts, 0);
    Store().SetInt(kCountGeneric, 0);
    // The target grows before each round starts, so the first asks for 22 checkouts, the second
    // for 24, with the counter back at 0 each time.
    Store().SetFloat(kGenericTotal, Store().GetFloat(kGenericTotal, 20.f) + 2.f);
    Show(S::PerformGenericCheckOuts);
  }
}

void ObjectiveManager::BigBoxOrdered() {
  if (!ObjectiveDone(S::PurchaseNewShelf) && ObjectiveDone(S::Perform12CheckOuts))
    Complete(S::PurchaseNewShelf, S::Perform15CheckOuts);
}

void ObjectiveManager::ShowObjectiveCards() {
  if (!FastDeliveryDone()) return;
  if (ToviController* c = ToviController::instance.get())
    if (c->notificationCanvas) c->notificationCanvas->SetActive(true);
  if (!ObjectiveDone(S::Perform4CheckOuts)) Show(S::Perform4CheckOuts);
}

void ObjectiveManager::DeliverySkipped() {
  // Skipping a delivery can finish the same step as confirming an order; the done test keeps the
  // second of the two from completing it again.
  if (!ObjectiveDone(S::Buy2Products) && ObjectiveDone(S::Perform4CheckOuts))
    Complete(S::Buy2Products, S::Perform8CheckOuts);
  ShowObjectiveCards();
}

void ObjectiveManager::DeliveryArrived() { ShowObjectiveCards(); }

void ObjectiveManager::LicenceBought() {
  // No earlier step is required, so a licence bought early is recorded at once, while the counter
  // to 12 still waits for the eight checkouts before it.
  if (!ObjectiveDone(S::PurchaseNewProductLicense)) Complete(S::PurchaseNewProductLicense, S::Perform12CheckOuts);
}

void ObjectiveManager::FirstExpansionBought() {
  if (!ObjectiveDone(S::PurchaseNewExpansion)) Complete(S::PurchaseNewExpansion, S::BuyMoreProducts);
}
