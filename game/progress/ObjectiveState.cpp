/*
 * Turns an objective into its name, the name into a preference key, and the key into a saved
 * integer flag. The enum's value is the index into the name table, so the two must keep the same
 * order.
 */
#include "game/progress/ObjectiveState.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/ToviRef.h"

std::string_view ObjectiveStateName(ObjectiveState state) {
  static constexpr std::string_view kNames[kObjectiveStateCount] = {
      "Perform4CheckOuts",  "Buy2Products",           "Perform8CheckOuts",  "PurchaseNewProductLicense",
      "Perform12CheckOuts", "PurchaseNewShelf",       "Perform15CheckOuts", "PurchaseNewExpansion",
      "BuyMoreProducts",    "PerformGenericCheckOuts"};
  const int i = static_cast<int>(state);
  // A value outside 0 to 9 gives an empty view instead of a read beyond the table.
  return i >= 0 && i < kObjectiveStateCount ? kNames[i] : std::string_view();
}

// On an unknown name *out keeps its old value, so callers must test the result before using it.
bool ObjectiveStateFromName(std::string_view name, ObjectiveState* out) {
  for (int i = 0; i < kObjectiveStateCount; ++i)
    if (ObjectiveStateName(static_cast<ObjectiveState>(i)) == name) {
      *out = static_cast<ObjectiveState>(i);
      return true;
    }
  return false;
}

std::string ObjectiveFlagKey(ObjectiveState state) { return ToviRef::ObjectiveFlag(ObjectiveStateName(state)); }

int ObjectiveFlag(ObjectiveState state) {
  return engine::PreferenceStore::Instance().GetInt(ObjectiveFlagKey(state), 0);
}

void SetObjectiveFlag(ObjectiveState state, int value) {
  engine::PreferenceStore::Instance().SetInt(ObjectiveFlagKey(state), value);
}
