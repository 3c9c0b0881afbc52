#pragma once
// The fifteen tutorial steps, in order. A step's saved flag is "Screen" followed by its name.
#include <string>
#include <string_view>

enum class TutorialState : int {
  LookAround = 0,
  MoveAround = 1,
  PickedDeliveryItems = 2,
  PutInToShelf = 3,
  BoxPutInToBasket = 4,
  SetPrice = 5,
  OpenShop = 6,
  GoCashCounter = 7,
  CheckOut = 8,
  leaveCashCounter = 9,
  InteractComputer = 10,
  OrderSomeItems = 11,
  FastDelivery = 12,
  ProcessComplete = 13,
  EndDay = 14,
};

inline constexpr int kTutorialStateCount = 15;

// The name as declared ("leaveCashCounter" keeps its lower-case l); "" for a value out of range.
std::string_view TutorialStateName(TutorialState state);
// The saved flag's key, e.g. ScreenLookAround.
std::string TutorialFlagKey(TutorialState state);
// The flag's value (1 once the step is done; 0 when absent).
int TutorialFlag(TutorialState state);
void SetTutorialFlag(TutorialState state, int value);
