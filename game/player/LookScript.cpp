/*
 * Half a second after being enabled, marks the controller's box and turns the camera toward it;
 * being disabled hides the marker.
 */
#include "game/player/LookScript.h"

#include "game/hub/ToviController.h"
#include "game/player/TutorialPointer.h"

void LookScript::OnEnable() {
  _toviController = ToviController::instance;
  // Without a controller the earlier spawnObjectBox stays in place, and LookAtObject uses that
  // one.
  if (_toviController) spawnObjectBox = _toviController->spawnBoxRef;
  Invoke("LookAtObject", 0.5);
}

bool LookScript::OnInvoke(std::string_view method) {
  if (method != "LookAtObject") return engine::Behaviour::OnInvoke(method);
  LookAtObject();
  return true;
}

void LookScript::LookAtObject() {
  if (!spawnObjectBox) return;
  instantiatedWayPointer = tutorialpointer::MarkTarget(spawnObjectBox->transform());
  tutorialpointer::TurnCameraTo(spawnObjectBox->transform()->position());
}

void LookScript::OnDisable() {
  if (instantiatedWayPointer) instantiatedWayPointer->SetActive(false);
}
