#pragma once
// Layout groups place their active children (sibling order) inside their own rectangle, minus the
// padding; children with a LayoutElement that ignores layout are left alone. Sizes a child would
// like come from its LayoutElement, else from a layout group or Text on it, else its own size.
#include <glm/glm.hpp>

#include "engine/ui/UiComponent.h"
#include "engine/ui/UiDraw.h"

namespace engine {

using TextAnchor = UiTextAlign;

class LayoutGroup : public UiComponent {
 public:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& o) : UiComponent(o), padding(o.padding), childAlignment(o.childAlignment) {}
  glm::vec4 padding{0.f};  // left, right, top, bottom
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void Fields(FieldVisitor& v) override;
  UiRole uiRole() const override { return UiRole::LayoutGroup; }
  enum class Kind : uint8_t { Vertical, Horizontal, Grid };
  virtual Kind kind() const = 0;
};

// Children in a column (vertical) or a row (horizontal). With childControl the group sets the
// children's sizes (preferred size along the axis, the group's inner size across it when
// childForceExpand is on for that axis); without it the children keep their own sizes.
// childForceExpand along the axis shares out the spare length.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  HorizontalOrVerticalLayoutGroup() = default;
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& o) = default;
  float spacing = 0.f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
