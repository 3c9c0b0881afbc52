#pragma once
// A volume toggle button: music, interface sound or effects on (1) and off (0), saved at once;
// its first child image shows the active or the inactive icon.
#include <string>

#include "engine/core/Behaviour.h"
#include "game/core/VolumeMode.h"

class ToviVolumeData : public engine::Behaviour {
  TOVI_COMPONENT(ToviVolumeData)

 public:
  std::string ActiveIcon = "check";
  std::string InactiveIcon = "cross";
  Tovimont::VolumeMode Mode = Tovimont::VolumeMode::music;
  float ModeTake = 0.f;

  void Start() override;
  void TakeAction();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("ActiveIcon", ActiveIcon);
    v("InactiveIcon", InactiveIcon);
    v("Mode", Mode);
    v("ModeTake", ModeTake);
  }

 private:
  void ShowIcon(float value);
  bool subscribed_ = false;
};
