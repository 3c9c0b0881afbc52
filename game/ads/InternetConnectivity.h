#pragma once
// On the advertising package's connectivity notice: the notice hides itself when advertising does
// not need the network or the network is there.
#include "engine/core/Behaviour.h"

class InternetConnectivity : public engine::Behaviour {
  TOVI_COMPONENT(InternetConnectivity)

 public:
  void Update() override;
};
