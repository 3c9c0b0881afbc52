/*
 * Takes a fresh snapshot of the shared BooleanManager flags on request and words it for the log.
 */
#include "game/ads/AdPacing.h"

#include "engine/core/Scene.h"
#include "game/core/BooleanManager.h"

std::string PlayerActivity::Describe() const {
  // Several flags can be set at once; the first match, in this order, names the activity.
  if (scanning) return "scanning";
  if (paying) return "paying";
  if (movingFurniture) return "moving furniture";
  return "";
}

PlayerActivity CurrentPlayerActivity() {
  PlayerActivity a;
  if (!engine::Scene::Current()) return a;
  if (const auto* f = engine::GameObject::FindObjectOfType<BooleanManager>(true)) {
    a.scanning = f->IsBusyWithItems;
    a.paying = f->IsCheckingMethode || f->IsMoveCameraForPay;
    a.movingFurniture = f->IsMovingObject;
  }
  return a;
}
