/*
 * Polls reachability on each update and switches the panel only when its state differs.
 */
#include "game/adtriggers/InternetCheck.h"

#include "engine/services/Application.h"

void InternetCheck::Update() {
  if (!panel) return;
  const bool offline = engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
  if (panel->activeSelf() != offline) panel->SetActive(offline);
}
