#pragma once
// The ten objectives, in chain order. An objective's saved flag is "ObjectiveScreen" followed by
// its name; 1 once it is done.
#include <string>
#include <string_view>

enum class ObjectiveState : int {
  Perform4CheckOuts = 0,
  Buy2Products = 1,
  Perform8CheckOuts = 2,
  PurchaseNewProductLicense = 3,
  Perform12CheckOuts = 4,
  PurchaseNewShelf = 5,
  Perform15CheckOuts = 6,
  PurchaseNewExpansion = 7,
  BuyMoreProducts = 8,
  PerformGenericCheckOuts = 9,
};

inline constexpr int kObjectiveStateCount = 10;

// The name as declared; "" for a value out of range.
std::string_view ObjectiveStateName(ObjectiveState state);
// The state of that name; false for an unknown name.
bool ObjectiveStateFromName(std::string_view name, ObjectiveState* out);
std::string ObjectiveFlagKey(ObjectiveState state);
// The flag's value (0 when absent).
int ObjectiveFlag(ObjectiveState state);
void SetObjectiveFlag(ObjectiveState state, int value);
inline bool ObjectiveDone(ObjectiveState state) { return ObjectiveFlag(state) == 1; }
