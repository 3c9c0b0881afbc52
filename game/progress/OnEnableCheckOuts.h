#pragma once
// On the repeating objective's screen: each time it appears, its counter shows the saved count.
#include "engine/core/Behaviour.h"

class OnEnableCheckOuts : public engine::Behaviour {
  TOVI_COMPONENT(OnEnableCheckOuts)

 public:
  void OnEnable() override;
};
