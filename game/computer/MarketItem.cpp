/*
 * Tells a tap from a drag by the pointer's distance from where it was pressed, with the result
 * kept in the controller's shared isDragging flag.
 */
#include "game/computer/MarketItem.h"

#include "game/hub/ToviController.h"

namespace {

void SetDragging(bool on) {
  if (ToviController* c = ToviController::instance.get()) c->isDragging = on;
}

bool Dragging() {
  const ToviController* c = ToviController::instance.get();
  return c && c->isDragging;
}

}  // namespace

void MarketItem::OnPointerDown(engine::PointerEventData& e) {
  startMousePosition = e.position;
  SetDragging(false);
}

void MarketItem::OnDrag(engine::PointerEventData& e) {
  // Distance, not path length: 8 pixels out and back to 3 is a tap again.
  SetDragging(glm::length(e.position - startMousePosition) > kDragPixels);
}

void MarketItem::OnPointerUp(engine::PointerEventData& e) {
  (void)e;
  if (!Dragging()) onclick.Invoke();
}
