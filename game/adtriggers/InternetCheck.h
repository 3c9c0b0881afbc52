#pragma once
// The game's notice that the network is missing: shown exactly while the device has none.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class InternetCheck : public engine::Behaviour {
  TOVI_COMPONENT(InternetCheck)

 public:
  engine::Ref<engine::GameObject> panel;

  void Update() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("panel", panel);
  }
};
