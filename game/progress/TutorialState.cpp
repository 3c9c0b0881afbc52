/*
 * Maps tutorial steps to their names and reads and writes their progress in the preference store
 * under keys made from those names.
 */
#include "game/progress/TutorialState.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/ToviRef.h"

std::string_view TutorialStateName(TutorialState state) {
  // Indexed by the enum's value, so the order has to follow the declaration. The names also form
  // the saved keys and the `step` values in progress.json, so renaming one loses its saved flag
  // and breaks the content.
  static constexpr std::string_view kNames[kTutorialStateCount] = {
      "LookAround",       "MoveAround",       "PickedDeliveryItems", "PutInToShelf",  "BoxPutInToBasket",
      "SetPrice",         "OpenShop",         "GoCashCounter",       "CheckOut",      "leaveCashCounter",
      "InteractComputer", "OrderSomeItems",   "FastDelivery",        "ProcessComplete", "EndDay"};
  const int i = static_cast<int>(state);
  return i >= 0 && i < kTutorialStateCount ? kNames[i] : std::string_view();
}

std::string TutorialFlagKey(TutorialState state) { return ToviRef::TutorialFlag(TutorialStateName(state)); }

int TutorialFlag(TutorialState state) { return engine::PreferenceStore::Instance().GetInt(TutorialFlagKey(state), 0); }

void SetTutorialFlag(TutorialState state, int value) {
  engine::PreferenceStore::Instance().SetInt(TutorialFlagKey(state), value);
}
