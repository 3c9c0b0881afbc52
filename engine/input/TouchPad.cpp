#include "engine/input/TouchPad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void TouchPad::Fields(FieldVisitor& v) {
  UiPointerRegion::Fields(v);
  v("horizontalAxisName", horizontalAxisName);
  v("verticalAxisName", verticalAxisName);
  v("sensitivity", sensitivity);
}

void TouchPad::OnEnable() {
  if (Scene* s = gameObject()->scene()) s->GetSystem<InputSystem>()->Register(this);
}

void TouchPad::OnDisable() {
  active_ = false;
  travel_ = glm::vec2(0.f);
  if (Scene* s = gameObject()->scene())
    if (InputSystem* in = s->FindSystem<InputSystem>()) in->Unregister(this);
}

void TouchPad::OnRegionPointerDown(PointerEventData& e) {
  if (active_) return;
  active_ = true;
  finger_ = e.pointerId;
}

void TouchPad::OnRegionPointerMove(PointerEventData& e) {
  if (active_ && e.pointerId == finger_) travel_ += e.delta;
}

void TouchPad::OnRegionPointerUp(PointerEventData& e) {
  if (active_ && e.pointerId == finger_) active_ = false;
}

glm::vec2 TouchPad::TakeFrameAxes() {
  // Paused (no game time passes): the drag turns nothing, as it would have on a still frame.
  if (Time::deltaTime <= 0.f) {
    travel_ = glm::vec2(0.f);
    return travel_;
  }
  // The look is applied once per physics step. A frame without one keeps its travel for the next
  // frame that has; otherwise each step takes its share, so a drag turns the view as far at any
  // frame rate, a stalled frame's capped steps included.
  const int steps = Time::fixedStepsThisFrame;
  if (steps <= 0 || travel_ == glm::vec2(0.f)) return glm::vec2(0.f);
  const glm::vec2 travel = travel_;
  travel_ = glm::vec2(0.f);
  // Window pixels to reference units, so a swipe across the screen turns as far on any window.
  float pixelsPerUnit = 0.f;
  if (auto* rt = GetComponent<RectTransform>(); rt && rt->canvas()) pixelsPerUnit = rt->pixelsPerUnit().x;
  if (pixelsPerUnit <= 0.f)
    pixelsPerUnit = Canvas::ScaleFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)},
                                     {1920.f, 1080.f}, 0.5f);
  const glm::vec2 units = travel / pixelsPerUnit * sensitivity / static_cast<float>(steps);
  return {units.x, -units.y};
}

}  // namespace engine
