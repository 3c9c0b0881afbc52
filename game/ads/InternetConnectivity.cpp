/*
 * Checks reachability on every update and only ever switches its object off. A missing AdsManager
 * counts as no need for the network.
 */
#include "game/ads/InternetConnectivity.h"

#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "game/ads/AdsManager.h"

void InternetConnectivity::Update() {
  AdsManager* ads = AdsManager::Instance.get();
  const bool needed = ads && ads->internetConnectivityState;
  const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  if (!needed || online) gameObject()->SetActive(false);
}
