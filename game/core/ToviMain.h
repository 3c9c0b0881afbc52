#pragma once
// The main menu's play button.
#include "engine/core/Behaviour.h"

class ToviMain : public engine::Behaviour {
  TOVI_COMPONENT(ToviMain)

 public:
  void StartGame();
};
