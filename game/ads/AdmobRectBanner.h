#pragma once
// Marks a screen that carries the rectangle banner: while it is active the banner is shown, and
// the manager's banner show and hide take the rectangle banner along.
#include "engine/core/Behaviour.h"

class AdmobRectBanner : public engine::Behaviour {
  TOVI_COMPONENT(AdmobRectBanner)

 public:
  static inline engine::Ref<AdmobRectBanner> Instance;

  void OnEnable() override;
  void OnDisable() override;
  void ShowRectBanner();
  void HideRectBanner();
};
