#include "game/progress/HintPointer.h"

#include "engine/core/Time.h"

void HintPointer::OnEnable() {
  if (buttonMarker) buttonMarker->SetActive(true);
  Point();
}

void HintPointer::Update() {
  // A target that appears after the hint (the first delivery box) is picked up when it exists;
  // one that went away (a box thrown out) drops its arrow. Looked for a few times a second, as
  // finding it may search the scene.
  if (instantiatedWayPointer && pointedAt) return;
  sinceLastLook_ += engine::Time::deltaTime;
  if (sinceLastLook_ < 0.25f) return;
  sinceLastLook_ = 0.f;
  Point();
}

void HintPointer::Point() {
  engine::GameObject* t = target ? target() : nullptr;
  if (t == pointedAt.get() && instantiatedWayPointer) return;
  if (instantiatedWayPointer) engine::Destroy(instantiatedWayPointer.get());
  instantiatedWayPointer = nullptr;
  pointedAt = t;
  if (!t || !arrowTemplate) return;
  engine::GameObject* arrow = engine::Instantiate(arrowTemplate.get(), t->transform());
  arrow->name = "WaypointIndicator";
  arrow->transform()->SetLocalPosition({0.f, 0.f, 0.f});
  arrow->SetActive(true);
  instantiatedWayPointer = arrow;
}

void HintPointer::OnDisable() {
  if (buttonMarker) buttonMarker->SetActive(false);
  if (instantiatedWayPointer) engine::Destroy(instantiatedWayPointer.get());
  instantiatedWayPointer = nullptr;
  pointedAt = nullptr;
}
