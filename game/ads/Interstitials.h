#pragma once
// An interstitial at one of the game's breaks, when its remote switch is on. The request does
// not wait; the completion only reports the placement.
#include <string>

#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"

inline void BreakInterstitial(bool remoteSwitch, const char* completionEvent) {
  if (!remoteSwitch) return;
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) return;
  const std::string event = completionEvent ? completionEvent : "";
  ads->ShowStaticInterstitial([event](const std::string&) {
    if (!event.empty()) AnalyticsManager::TriggerFirebaseEvent(event);
  });
}
