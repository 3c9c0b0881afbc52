#pragma once
// The idle advertisement break: when nobody has touched the screen for `idleTime` seconds, a
// panel counts down "3", "2", "1" with the game paused, then a static interstitial plays.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class IdleStateAd : public engine::Behaviour {
  TOVI_COMPONENT(IdleStateAd)

 public:
  static inline engine::Ref<IdleStateAd> Instance;

  float timeSinceLastAction = 0.f;
  bool isIdle = false;
  int64_t idleTime = 10;
  bool idleStateRcValue = false;
  bool panelOpenState = false;
  engine::Ref<engine::GameObject> adBreakPanel;
  engine::Ref<engine::Text> counterText;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("timeSinceLastAction", timeSinceLastAction);
    v("isIdle", isIdle);
    v("idleTime", idleTime);
    v("idleStateRcValue", idleStateRcValue);
    v("panelOpenState", panelOpenState);
    v("adBreakPanel", adBreakPanel);
    v("counterText", counterText);
  }

 private:
  engine::Coroutine Countdown();
  void EndBreak(bool shown);
  bool breakRunning_ = false;
};
