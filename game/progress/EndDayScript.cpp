#include "game/progress/EndDayScript.h"

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/ToviBackend.h"
#include "game/hub/ToviController.h"
#include "game/progress/DayLedger.h"
#include "game/progress/ProgressContent.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/settings/ToviAudioManager.h"

void EndDayScript::Start() {
  if (!instance) instance = this;
}

void EndDayScript::DayEndBtnPressed() {
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get();
  if (remote && remote->DayEndBtnValue)
    if (AdsManager* ads = AdsManager::Instance.get())
      ads->ShowInterstitial(
          [](const std::string&) { AnalyticsManager::TriggerFirebaseEvent("Interstitial_Show_DayEndBtn"); }, nullptr,
          nullptr, "DayEndBtn");
  DayLedger::EndDay();  // after the ad: one shown for this button counts to the day it ends
  // Beyond the design, by a content switch: deliveries slow down within a day only.
  if (const game::ProgressContent* content = game::ProgressContent::instance())
    if (content->deliveryCounterPerDay) ToviController::orderCounter = -2;
  // The reload happens at the end of this frame; the pressed button is not pressed twice.
  if (dayEndButton) dayEndButton->SetActive(false);
  if (endDayPanel) endDayPanel->SetActive(false);
  Tovimont::ToviBackend::LoadSceneMode(Tovimont::SceneLoadMode::refesh);
  const int day = engine::PreferenceStore::Instance().GetInt("DaysCounter", 1);
  AnalyticsManager::TriggerFirebaseEvent(std::to_string(day) + "_DayStart");
}
