#include "game/adtriggers/IdleStateAd.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/ads/AdPacing.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/hub/ToviController.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"

void IdleStateAd::Awake() {
  if (!Instance) Instance = this;
}

void IdleStateAd::Start() {
  // Taken once: values that arrive later apply from the next scene on.
  if (MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get()) {
    idleStateRcValue = remote->idleStateValue;
    idleTime = remote->idleStateTimeValue;
  }
}

void IdleStateAd::Update() {
  // A key held, or the screen touched: a finger or the mouse pressed, held or dragged. A tap
  // pressed and released between two frames counts too.
  if (engine::Input::anyKey() || engine::Input::anyKeyDown()) {
    timeSinceLastAction = 0.f;
    isIdle = false;
    return;
  }
  if (panelOpenState || !idleStateRcValue) return;
  timeSinceLastAction += engine::Time::deltaTime;
  if (timeSinceLastAction < static_cast<float>(idleTime) || isIdle || breakRunning_) return;
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads || !ads->CheckStaticInterstitialIsAvailable()) return;
  // The pacing guard would hold the advertisement back: no break now, the check repeats.
  if (ads->holdFullScreenWhileBusy && CurrentPlayerActivity().busy()) return;
  isIdle = true;
  breakRunning_ = true;
  if (adBreakPanel) adBreakPanel->SetActive(true);
  ToviController::currentGameState = GameState::GamePause;
  StartCoroutine(Countdown());
}

engine::Coroutine IdleStateAd::Countdown() {
  for (const char* n : {"3", "2", "1"}) {
    if (counterText) counterText->text = n;
    co_await engine::Wait(1.0);
  }
  const engine::Ref<IdleStateAd> me(this);
  AdsManager* ads = AdsManager::Instance.get();
  // Nothing would come up (the advertisement went away during the countdown, or is held back):
  // the break ends instead of leaving the game paused behind the panel for good.
  if (!ads || !ads->CheckStaticInterstitialIsAvailable() || ads->fullScreenAdHeldBack() ||
      (ads->holdFullScreenWhileBusy && CurrentPlayerActivity().busy())) {
    EndBreak(false);
    co_return;
  }
  ads->ShowStaticInterstitial(
      [me](const std::string&) {
        if (me) me->EndBreak(true);
      },
      nullptr,
      [me](const std::string&) {
        if (me) me->EndBreak(false);
      },
      "IdleState");
}

void IdleStateAd::EndBreak(bool shown) {
  if (!breakRunning_) return;
  breakRunning_ = false;
  if (shown) AnalyticsManager::TriggerFirebaseEvent("Interstitial_Ad_Show_IdleState");
  if (adBreakPanel) adBreakPanel->SetActive(false);
  ToviController::currentGameState = GameState::GameRun;
  timeSinceLastAction = 0.f;
  if (counterText) counterText->text = "";
}
