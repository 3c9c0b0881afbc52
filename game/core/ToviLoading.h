#pragma once
// A plain loading screen: after 3 s it goes to the home loading scene (build index 1).
#include "engine/core/Behaviour.h"

class ToviLoading : public engine::Behaviour {
  TOVI_COMPONENT(ToviLoading)

 public:
  void Start() override;

 private:
  engine::Coroutine LoadAfterDelay();
};
