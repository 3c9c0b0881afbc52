/*
 * Ties the rectangle banner to the time this component is enabled, through the manager if one
 * exists.
 */
#include "game/ads/AdmobRectBanner.h"

#include "game/ads/AdsManager.h"

void AdmobRectBanner::OnEnable() {
  Instance = this;
  ShowRectBanner();
}

void AdmobRectBanner::OnDisable() {
  HideRectBanner();
  // Another marker may have taken over Instance meanwhile; its claim must stay.
  if (Instance.get() == this) Instance = nullptr;
}

void AdmobRectBanner::ShowRectBanner() {
  if (AdsManager::Instance) AdsManager::Instance->ShowRectBanner();
}

void AdmobRectBanner::HideRectBanner() {
  if (AdsManager::Instance) AdsManager::Instance->HideRectBanner();
}
