#pragma once
// Common base of the components the layout pass looks at, so that it can sort an object's
// components into their roles with one cast each.
#include "engine/core/Component.h"

namespace engine {

enum class UiRole : uint8_t { Rect, Canvas, CanvasGroup, Graphic, Selectable, ScrollRect, Mask, LayoutGroup,
                              LayoutElement, Fitter, Region };

class UiComponent : public Component {
 public:
  UiComponent() = default;
  UiComponent(const UiComponent& o) : Component(o) {}
  virtual UiRole uiRole() const = 0;
};

}  // namespace engine
