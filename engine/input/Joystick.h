#pragma once
// The left-thumb stick: a finger that goes down on it and drags gives the axes (Horizontal to
// the right, Vertical upwards) as its offset from the stick's centre over movementRange, within
// the unit circle; inside the dead zone the axes read 0. Its object needs a raycast-target
// graphic (the stick's background) to catch the finger. The handle follows the finger.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class Joystick final : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
  TOVI_COMPONENT(Joystick)
 public:
  Ref<RectTransform> handle;
  float movementRange = 0.f;  // canvas units; 0: half the stick's width
  float deadZone = 0.1f;      // fraction of the range
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";

  void Fields(FieldVisitor& v) override;
  void OnDisable() override;

  glm::vec2 value() const { return value_; }
  bool isHeld() const { return held_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 private:
  void Follow(const PointerEventData& e);
  void Publish(glm::vec2 v, glm::vec2 handleOffset);
  bool held_ = false;
  int64_t finger_ = 0;
  glm::vec2 value_{0.f};
};

}  // namespace engine
