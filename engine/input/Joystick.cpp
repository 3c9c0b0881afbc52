/*
 * Steers with one finger: a press claims the stick, Follow turns that finger's position into an
 * axis pair and a handle offset, and Publish stores and sends both. Release and disabling publish
 * zero, so that the axes do not stay deflected.
 */
#include "engine/input/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Joystick::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("handle", handle);
  v("movementRange", movementRange);
  v("deadZone", deadZone);
  v("horizontalAxisName", horizontalAxisName);
  v("verticalAxisName", verticalAxisName);
}

void Joystick::OnDisable() {
  if (held_ || value_ != glm::vec2(0.f)) Publish(glm::vec2(0.f), glm::vec2(0.f));
  held_ = false;
}

void Joystick::OnPointerDown(PointerEventData& e) {
  if (held_) return;  // one finger steers
  held_ = true;
  finger_ = e.pointerId;
  Follow(e);
}

void Joystick::OnDrag(PointerEventData& e) {
  if (held_ && e.pointerId == finger_) Follow(e);
}

void Joystick::OnPointerUp(PointerEventData& e) {
  if (!held_ || e.pointerId != finger_) return;
  held_ = false;
  Publish(glm::vec2(0.f), glm::vec2(0.f));
}

void Joystick::Follow(const PointerEventData& e) {
  RectTransform* rt = GetComponent<RectTransform>();
  UiSystem* ui = gameObject()->scene()->FindSystem<UiSystem>();
  glm::vec2 px;
  if (!rt || !ui || !ui->ScreenToCanvasPixels(rt->canvas(), e.position, px)) return;
  const float range = movementRange > 0.f ? movementRange : 0.5f * rt->rect().width();
  const glm::vec2 rangePx = range * rt->pixelsPerUnit();
  if (!(rangePx.x > 0.f) || !(rangePx.y > 0.f)) return;
  // The offset is measured in ranges: with a range of 100 and 2 pixels per unit, a finger 100
  // pixels right of the centre gives 0.5 and moves the handle by 50.
  glm::vec2 v = (px - rt->screenRect().center()) / rangePx;
  v.y = -v.y;  // screen y grows downwards; the axis grows upwards
  if (glm::length(v) > 1.f) v = glm::normalize(v);
  // The dead zone zeroes the axes but not the handle, which keeps following the finger.
  Publish(glm::length(v) < deadZone ? glm::vec2(0.f) : v, v * range);
}

void Joystick::Publish(glm::vec2 v, glm::vec2 handleOffset) {
  value_ = v;
  Input::SetVirtualAxis(horizontalAxisName, v.x);
  Input::SetVirtualAxis(verticalAxisName, v.y);
  if (RectTransform* h = handle.get()) h->anchoredPosition = handleOffset;
}

}  // namespace engine
