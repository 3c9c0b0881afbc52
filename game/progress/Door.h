#pragma once
// A door that swings open or shut. The entrance door (first child "CloseStatus") also opens and
// closes the shop.
#include <cstdint>

#include "engine/core/Behaviour.h"

class Door : public engine::Behaviour {
  TOVI_COMPONENT(Door)

 public:
  bool opened = true;            // the next toggle opens the shop
  bool IsInisilized = false;     // prepared for the interact button
  float TargetRotation = 0.f;    // yaw of one swing, degrees
  uint64_t tapSubscription = 0;  // the player's subscription to this door's tap

  void Awake() override;
  void Start() override;
  // The swing: open (true) or close (false).
  engine::Coroutine LoadingDoor(bool Status);
  // A toggle for scene bindings, by the door's name.
  void CheckDoor();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("opened", opened);
    v("IsInisilized", IsInisilized);
    v("TargetRotation", TargetRotation);
  }

 private:
  void SetSwing();
  bool swingSet_ = false;
};
