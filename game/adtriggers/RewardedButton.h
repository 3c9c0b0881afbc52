#pragma once
// A button that unlocks something for a watched rewarded advertisement and then hides itself for
// good; the unlock is the integer preference `prefName` set to 1.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

class RewardedButton : public engine::Behaviour {
  TOVI_COMPONENT(RewardedButton)

 public:
  std::string prefName;
  bool isItemUnlocked = false;
  engine::Ref<engine::Button> itemButton;

  void OnEnable() override;
  void ShowRewardAd();
  void UnlockItem(const std::string& status);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("prefName", prefName);
    v("isItemUnlocked", isItemUnlocked);
    v("itemButton", itemButton);
  }

 private:
  bool listening_ = false;
};
