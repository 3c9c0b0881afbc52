#pragma once
// Names of the saved keys. These texts are the save format: renaming one orphans every player's
// value stored under it.
#include <string>
#include <string_view>

class ToviRef {
 public:
  static constexpr std::string_view NameStore = "storeName";
  static constexpr std::string_view ValueResolution = "resolution";
  static constexpr std::string_view ValueLookX = "LookXValue";
  static constexpr std::string_view ValueLookY = "LookYValue";
  static constexpr std::string_view ValueCashier = "CashierLook";
  static constexpr std::string_view StoreLevel = "LevelStore";
  static constexpr std::string_view CashValue = "CashValue";
  static constexpr std::string_view ColorMode = "_Color";  // prefix of the three channel keys
  static constexpr std::string_view ExpandBoxOne = "_BoxOne";
  static constexpr std::string_view ExpandBoxTwo = "_BoxTwo";
  static constexpr std::string_view ExpandBoxThree = "_BoxThree";
  static constexpr std::string_view ExpandBoxFour = "_BoxFour";
  static constexpr std::string_view ExpandBoxFive = "_BoxFive";
  static constexpr std::string_view ExpandBoxSix = "_BoxSix";
  static constexpr std::string_view ExpandBoxSeven = "_BoxSeven";
  static constexpr std::string_view ExpandBoxEight = "_BoxEight";
  static constexpr std::string_view ContainerGamePlay = "GamePlayContainers";
  static constexpr std::string_view LevelPickedValue = "LevelPicker";
  static constexpr std::string_view EnergyValue = "EnergyValue";

  // Keys built at run time: plain concatenations, no separator.
  // Tutorial step flag: "Screen" + the TutorialState name as declared (ScreenleaveCashCounter).
  static std::string TutorialFlag(std::string_view stateName);
  // Objective flag: "ObjectiveScreen" + the ObjectiveState name.
  static std::string ObjectiveFlag(std::string_view stateName);
  // Licence flag: "LicenseNumber" + the number in decimal (LicenseNumber3).
  static std::string LicenseFlag(int number);
  // Shop colour channel: "_Color" + 'r', 'g' or 'b'.
  static std::string ColorChannel(char channel);
  // Live sale price of a product: its catalogue name; live market price: name + "MarketRate".
  static std::string PriceKey(std::string_view productName);
  static std::string MarketRateKey(std::string_view productName);
};
