#pragma once
// An area of the screen that watches pointers instead of catching them: it receives every
// pointer that goes down inside it and was not taken by a UI element (world objects under it
// still get theirs). The touch pad that turns the camera is one.
#include <cstdint>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class UiPointerRegion : public UiComponent {
 public:
  UiPointerRegion() = default;
  UiPointerRegion(const UiPointerRegion& o) : UiComponent(o) {}
  UiRole uiRole() const override { return UiRole::Region; }
  // Whether this pointer may start on the region now (e.g. one finger at a time).
  virtual bool AcceptsPointer(int64_t /*pointerId*/) const { return true; }
  virtual void OnRegionPointerDown(PointerEventData&) {}
  virtual void OnRegionPointerMove(PointerEventData&) {}
  virtual void OnRegionPointerUp(PointerEventData&) {}
};

}  // namespace engine
