#pragma once
// Stands for the iOS tracking-permission prompt; this build has none, so it does nothing.
#include "engine/core/Behaviour.h"

class ATTConsent : public engine::Behaviour {
  TOVI_COMPONENT(ATTConsent)

 public:
  void ShowIOSNativeConsent() {}
};
