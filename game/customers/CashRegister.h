#pragma once
// The main cash register. So far only what the player's camera flight and the counter lock
// read; the queue, scanning and payment arrive with the register work.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class CashRegister : public engine::Behaviour {
  TOVI_COMPONENT(CashRegister)

 public:
  engine::Ref<engine::Transform> CameraReference;  // the payment view
  bool IsLocked = false;                           // the player stands behind the counter

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("CameraReference", CameraReference);
    v("IsLocked", IsLocked);
  }
};
