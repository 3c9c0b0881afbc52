/*
 * Pays the player money or energy for a watched ad, shows an interstitial when the remote
 * configuration turns it on, and brings up the tutorial boards. The reward is granted in the
 * callback handed to the ads manager, so a request made while there is no manager ends without
 * one.
 */
#include "game/core/ToviUI.h"

#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/ToviController.h"
#include "game/progress/Energy.h"
#include "game/progress/Money.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"

void ToviUI::GetCashThroughAd() {
  engine::Log::Info("GetCashThroughAd");
  // The callback can run after this component is gone, so it keeps a Ref and tests it instead of
  // capturing this.
  const engine::Ref<ToviUI> me(this);
  if (AdsManager* ads = AdsManager::Instance.get())
    ads->ShowRewardAd(
        [me](const std::string& s) {
          if (me) me->CashReward(s);
        },
        nullptr, nullptr, "CashReward");
}

void ToviUI::GetEnergyThroughAd() {
  engine::Log::Info("GetEnergyThroughAd");
  const engine::Ref<ToviUI> me(this);
  if (AdsManager* ads = AdsManager::Instance.get())
    ads->ShowRewardAd(
        [me](const std::string& s) {
          if (me) me->EnergyReward(s);
        },
        nullptr, nullptr, "EnergyReward");
}

void ToviUI::CashReward(const std::string&) { money::Reward(cashReward); }

void ToviUI::EnergyReward(const std::string&) { energy::Reward(energyReward); }

void ToviUI::WatchInterstitialAd() {
  MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get();
  if (!remote || !remote->SettingCloseBtnValue) return;
  if (AdsManager* ads = AdsManager::Instance.get())
    ads->ShowInterstitial(
        [](const std::string&) { AnalyticsManager::TriggerFirebaseEvent("Interstitial_Show_SettingCloseBtn"); },
        nullptr, nullptr, "SettingCloseBtn");
}

void ToviUI::SetTutorialFirstTime(int Mode) {
  // Mode 0 opens the second board at once; other values show the first board for two seconds
  // before it.
  if (Mode == 0) {
    if (PanelTutorial1) PanelTutorial1->SetActive(true);
    return;
  }
  StartCoroutine(TutorialBoards());
}

engine::Coroutine ToviUI::TutorialBoards() {
  if (PanelTutorial0) PanelTutorial0->SetActive(true);
  co_await engine::Wait(2.0);
  if (PanelTutorial0) PanelTutorial0->SetActive(false);
  if (PanelTutorial1) PanelTutorial1->SetActive(true);
}
