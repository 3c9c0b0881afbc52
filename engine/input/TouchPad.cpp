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
  const glm::vec2 travel = travel_;
  travel_ = glm::vec2(0.f);
  if (travel == glm::vec2(0.f)) return travel;
  // Window pixels to reference units, so a swipe across the screen turns as far on any window.
  float pixelsPerUnit = 0.f;
  if (auto* rt = GetComponent<RectTransform>(); rt && rt->canvas()) pixelsPerUnit = rt->pixelsPerUnit().x;
  if (pixelsPerUnit <= 0.f)
    pixelsPerUnit = Canvas::ScaleFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)},
                                     {1920.f, 1080.f}, 0.5f);
  // The look is applied once per physics step: divide the frame's travel among its steps.
  const float stepsPerFrame = Time::deltaTime > 0.f ? Time::deltaTime / Time::fixedDeltaTime : 1.f;
  const glm::vec2 units = travel / pixelsPerUnit * sensitivity / std::max(stepsPerFrame, 1e-3f);
  return {units.x, -units.y};
}

}  // namespace engine
