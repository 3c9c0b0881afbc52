/*
 * Turns drags, wheel steps and normalized positions into one clamped scroll offset. These paths
 * end in SetOffset, which raises onValueChanged only when the offset really changes. A position
 * set by code is also kept as pending for the next layout; starting a drag or using the wheel
 * drops it, so that the user's input is not overridden.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::Fields(FieldVisitor& v) {
  UiComponent::Fields(v);
  v("content", content);
  v("viewport", viewport);
  v("horizontal", horizontal);
  v("vertical", vertical);
  v("scrollSensitivity", scrollSensitivity);
}

glm::vec2 ScrollRect::normalizedPosition() const {
  // y is flipped, since offset 0 is the top: range 400 and offset 300 give 0.25. An axis without
  // range reports its left or top end.
  return {range_.x > 0 ? offset_.x / range_.x : 0.f, range_.y > 0 ? 1.f - offset_.y / range_.y : 1.f};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
  if (std::isnan(n.x) || std::isnan(n.y)) return;
  n = glm::clamp(n, glm::vec2(0.f), glm::vec2(1.f));
  // Applied again at the next layout, when the content may have grown.
  pendingNormalized_ = n;
  hasPendingNormalized_ = true;
  SetOffset({n.x * range_.x, (1.f - n.y) * range_.y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

void ScrollRect::SetOffset(glm::vec2 o) {
  glm::vec2 next = offset_;
  if (horizontal) next.x = std::fmin(range_.x, std::fmax(0.f, o.x));
  if (vertical) next.y = std::fmin(range_.y, std::fmax(0.f, o.y));
  if (next == offset_) return;
  offset_ = next;
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  dragStartOffset_ = offset_;
  dragStartPointer_ = e.position;
  hasPendingNormalized_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!isActiveAndEnabled()) return;
  // Measured from the start of the drag, so errors do not add up over events. 100 pixels up at 2
  // pixels per unit adds 50 to the offset. The lower bound avoids dividing by zero.
  const glm::vec2 moved = (e.position - dragStartPointer_) / glm::max(pixelsPerUnit_, glm::vec2(1e-6f));
  // Content follows the finger: moving it up (y down is positive on screen) scrolls further down.
  SetOffset(dragStartOffset_ - moved);
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled()) return;
  hasPendingNormalized_ = false;
  glm::vec2 o = offset_;
  if (vertical)
    o.y -= e.scrollDelta.y * scrollSensitivity;
  else
    o.x -= e.scrollDelta.y * scrollSensitivity;
  o.x += e.scrollDelta.x * scrollSensitivity;
  SetOffset(o);
}

}  // namespace engine
