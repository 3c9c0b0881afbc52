#pragma once
// One purchasable entry of the customisation page: a shop expansion (opening an area of the
// shop) or the colour editor, with its required store level and cash price.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ComputerController;

class ToviCustomize : public engine::Behaviour {
  TOVI_COMPONENT(ToviCustomize)

 public:
  engine::Ref<::ComputerController> ComputerController;
  int LevelTarget = 1;
  int Price = 0;
  engine::Ref<engine::GameObject> BtnShop, priceText, UnlockText;
  engine::Ref<engine::GameObject> CustomizePage, PlayerContainer;
  bool IsColorize = false;
  bool ExpandOne = false, ExpandTwo = false, ExpandThree = false, ExpandFour = false;
  bool ExpandFive = false, ExpandSix = false, ExpandSeven = false, ExpandEight = false;

  void BuyBtnPressed();
  void UnlockExpansion();
  void LevelReachToastOff();
  void NotEnoughMoneyToastOff();
  bool OnInvoke(std::string_view method) override;
  // Hides the buy button and the price, shows the owned label.
  void ShowOwned();
  // The expansion this entry buys, 1..8, or 0.
  int ExpansionNumber() const;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("ComputerController", ComputerController);
    v("LevelTarget", LevelTarget);
    v("Price", Price);
    v("BtnShop", BtnShop);
    v("priceText", priceText);
    v("UnlockText", UnlockText);
    v("CustomizePage", CustomizePage);
    v("PlayerContainer", PlayerContainer);
    v("IsColorize", IsColorize);
    v("ExpandOne", ExpandOne);
    v("ExpandTwo", ExpandTwo);
    v("ExpandThree", ExpandThree);
    v("ExpandFour", ExpandFour);
    v("ExpandFive", ExpandFive);
    v("ExpandSix", ExpandSix);
    v("ExpandSeven", ExpandSeven);
    v("ExpandEight", ExpandEight);
  }
};
