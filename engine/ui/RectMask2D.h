#pragma once
// Clips the descendants of its object to its rectangle (drawing and pointer hits).
#include "engine/ui/UiComponent.h"

namespace engine {

class RectMask2D final : public UiComponent {
  TOVI_COMPONENT(RectMask2D)
 public:
  UiRole uiRole() const override { return UiRole::Mask; }
};

}  // namespace engine
