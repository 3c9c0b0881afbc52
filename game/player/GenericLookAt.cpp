/*
 * Point copies targetLookAt into objectRefGlobal on each enable, and the later steps, including
 * OnDisable, work from that copy.
 */
#include "game/player/GenericLookAt.h"

#include "game/player/TutorialPointer.h"

void GenericLookAt::OnEnable() { StartCoroutine(Point()); }

engine::Coroutine GenericLookAt::Point() {
  objectRefGlobal = targetLookAt;
  if (!objectRefGlobal) co_return;
  instantiatedWayPointer = tutorialpointer::MarkTarget(objectRefGlobal->transform());
  co_await engine::Wait(0.5);
  // The target may have been destroyed during the wait.
  if (objectRefGlobal) tutorialpointer::TurnCameraTo(objectRefGlobal->transform()->position());
}

void GenericLookAt::OnDisable() {
  if (objectRefGlobal && instantiatedWayPointer) instantiatedWayPointer->SetActive(false);
}
