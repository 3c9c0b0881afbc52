/*
 * Keeps a number within a range and shows it through the anchors of the fill and handle. Setters,
 * range changes and pointer input all end in the three-argument Set, which clamps, places the
 * visuals and then raises the event. Presses and drags arrive there as a fraction of the drag
 * area. Fields exposes the stored number itself, so reads clamp it again.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("fillRect", fillRect);
  v("handleRect", handleRect);
  v("direction", direction);
  v("wholeNumbers", wholeNumbers);
  v("minValue", min_);
  v("maxValue", max_);
  v("value", value_);
}

// Goes through the setters, so input by name is clamped and notified like other changes; other
// names and non-float values return false and change nothing.
bool Slider::SetFieldAsInput(std::string_view name, const FieldPtr& value) {
  const float* const* f = std::get_if<float*>(&value);
  if (!f) return false;
  if (name == "value")
    SetValue(**f);
  else if (name == "minValue")
    SetMinValue(**f);
  else if (name == "maxValue")
    SetMaxValue(**f);
  else
    return false;
  return true;
}

float Slider::Clamp(float v) const {
  // The ends may be given in reverse, so they are ordered first. The fmin and fmax calls also turn
  // a NaN value into the lower end.
  const float lo = std::fmin(min_, max_), hi = std::fmax(min_, max_);
  v = std::fmin(hi, std::fmax(lo, v));
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::value() const { return Clamp(value_); }

float Slider::normalizedValue() const {
  if (min_ == max_) return 0.f;
  return (value() - min_) / (max_ - min_);
}

void Slider::Set(float v, bool notify) { Set(v, notify, value()); }

void Slider::Set(float v, bool notify, float before) {
  if (std::isnan(v)) return;
  value_ = Clamp(v);
  UpdateVisuals();
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetNormalizedValue(float n) {
  // Has to precede the clamp, where fmax would turn NaN into 0 and move the slider to its start.
  if (std::isnan(n)) return;
  Set(min_ + (max_ - min_) * std::fmin(1.f, std::fmax(0.f, n)), true);
}

// Changing the range keeps the value inside it, and a value moved that way is a change.
void Slider::SetMinValue(float v) {
  if (std::isnan(v) || v == min_) return;
  // Read before the range changes, since value() would then already be clamped to the new one.
  // With value 2 and the minimum raised from 0 to 5, before is 2 and listeners receive 5.
  const float before = value();
  min_ = v;
  Set(before, true, before);
}

void Slider::SetMaxValue(float v) {
  if (std::isnan(v) || v == max_) return;
  const float before = value();
  max_ = v;
  Set(before, true, before);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin = glm::vec2(0.f);
    f->anchorMax = glm::vec2(1.f);
    // At n = 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed.
    if (reverse)
      f->anchorMin[axis] = 1.f - n;
    else
      f->anchorMax[axis] = n;
  }
  if (RectTransform* h = handleRect.get()) {
    h->anchorMin = glm::vec2(0.f);
    h->anchorMax = glm::vec2(1.f);
    h->anchorMin[axis] = h->anchorMax[axis] = reverse ? 1.f - n : n;
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  // The drag area is the handle's parent (else the fill's parent, else the slider itself).
  RectTransform* area = nullptr;
  for (RectTransform* r : {handleRect.get(), fillRect.get()})
    if (r && r->transform()->parent())
      if ((area = r->transform()->parent()->gameObject()->GetComponent<RectTransform>())) break;
  if (!area) area = GetComponent<RectTransform>();
  UiSystem* ui = gameObject()->scene()->FindSystem<UiSystem>();
  if (!area || !ui || !area->canvas()) return;
  glm::vec2 px;
  if (!ui->ScreenToCanvasPixels(area->canvas(), e.position, px)) return;
  const UiRect r = area->screenRect();
  if (r.width() <= 0 || r.height() <= 0) return;
  const glm::vec2 t = (px - r.min) / r.size();  // y down
  float n = 0.f;
  switch (direction) {
    case SliderDirection::LeftToRight: n = t.x; break;
    case SliderDirection::RightToLeft: n = 1.f - t.x; break;
    case SliderDirection::BottomToTop: n = 1.f - t.y; break;
    case SliderDirection::TopToBottom: n = t.y; break;
  }
  // A drag beyond the area gives n outside 0 to 1, which this call clamps.
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e);
}

}  // namespace engine
