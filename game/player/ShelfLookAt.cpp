/*
 * Once enabled, takes the controller's tutorial shelf, waits half a second, then marks it and
 * turns the camera to it; disabling hides the marker again.
 */
#include "game/player/ShelfLookAt.h"

#include "game/hub/ToviController.h"
#include "game/player/TutorialPointer.h"

namespace {
constexpr int kIndicatorChild = 7;  // the furniture's "IndicatorAnchor"
}

void ShelfLookAt::OnEnable() {
  _toviController = ToviController::instance;
  if (_toviController) spawnObjectBigBox = _toviController->shelfTutorial;
  Invoke("LookAtObject", 0.5);
}

bool ShelfLookAt::OnInvoke(std::string_view method) {
  if (method != "LookAtObject") return engine::Behaviour::OnInvoke(method);
  LookAtObject();
  return true;
}

void ShelfLookAt::LookAtObject() {
  if (!spawnObjectBigBox) return;
  engine::Transform* t = spawnObjectBigBox->transform();
  // Index 7 exists only from eight children up; a unit with seven or fewer carries the marker on
  // its own transform instead.
  engine::Transform* anchor = t->childCount() > kIndicatorChild ? t->GetChild(kIndicatorChild) : t;
  instantiatedWayPointer = tutorialpointer::MarkTarget(anchor);
  tutorialpointer::TurnCameraTo(t->position());
}

void ShelfLookAt::OnDisable() {
  if (spawnObjectBigBox && instantiatedWayPointer) instantiatedWayPointer->SetActive(false);
}
