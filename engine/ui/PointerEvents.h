#pragma once
// Pointer callbacks for UI elements and world objects. A component implements the interfaces it
// cares about; the UI system finds the receiver by walking up from what the pointer hit to the
// first object that has a component with that interface, then calls every such component on it.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
  int64_t pointerId = 0;
  glm::vec2 position{0.f};       // window pixels, (0,0) top-left, y down
  glm::vec2 pressPosition{0.f};  // where this pointer went down
  glm::vec2 delta{0.f};          // movement since the previous event of this pointer
  glm::vec2 scrollDelta{0.f};    // wheel: +y scrolls up (towards earlier content)
  GameObject* pointerPress = nullptr;   // object receiving down/up/click
  GameObject* pointerDrag = nullptr;    // object receiving drag events
  GameObject* hitObject = nullptr;      // what the pointer is over now (UI element or world object)
  bool hitIsUi = false;
  glm::vec3 worldPosition{0.f};  // world hits: the hit point
  float hitDistance = 0.f;
  bool dragging = false;
  bool eligibleForClick = false;
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Down and up over the same receiver, with no drag taken over by another object in between.
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData& e) = 0;
  virtual void OnEndDrag(PointerEventData&) {}
  // False: drag events from the first movement (sliders, sticks, world objects that judge the
  // distance themselves). True: only once the pointer has moved past the drag threshold, so that
  // taps inside a scroll view stay taps.
  virtual bool UseDragThreshold() const { return false; }
  // A receiver may decline drags it has no use for, so that an ancestor (a scroll view) gets them.
  virtual bool WantsDrag() const { return true; }
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine
