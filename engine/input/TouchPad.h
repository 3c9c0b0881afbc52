#pragma once
// The right-thumb look area: a finger that goes down inside it (and not on a UI control) turns
// the camera by dragging. Each frame the finger's travel becomes the axes (RotationX to the right,
// RotationY upwards), in reference-canvas units times `sensitivity`, spread over the frame's
// physics steps (kept for the next frame when this one has none) so the turn per unit of travel
// does not depend on the frame rate, nor on steps dropped by a stalled frame. Only one finger
// drives a pad at a time; world objects under it still get their pointer events.
#include <string>

#include "engine/ui/UiPointerRegion.h"

namespace engine {

class TouchPad final : public UiPointerRegion {
  TOVI_COMPONENT(TouchPad)
 public:
  std::string horizontalAxisName = "RotationX";
  std::string verticalAxisName = "RotationY";
  float sensitivity = 0.025f;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  bool AcceptsPointer(int64_t) const override { return !active_; }
  void OnRegionPointerDown(PointerEventData& e) override;
  void OnRegionPointerMove(PointerEventData& e) override;
  void OnRegionPointerUp(PointerEventData& e) override;

  bool isTouched() const { return active_; }
  // This frame's axis values, per physics step; clears the travel they hand on.
  glm::vec2 TakeFrameAxes();

 private:
  bool active_ = false;
  int64_t finger_ = 0;
  glm::vec2 travel_{0.f};  // window pixels not yet handed to a physics step
};

}  // namespace engine
