#pragma once
// Overrides what a layout group reads of one child. Negative values mean "not set".
#include "engine/ui/UiComponent.h"

namespace engine {

class LayoutElement final : public UiComponent {
  TOVI_COMPONENT(LayoutElement)
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1.f;
  float preferredHeight = -1.f;
  float flexibleWidth = -1.f;  // share of spare length when the group expands children
  float flexibleHeight = -1.f;

  void Fields(FieldVisitor& v) override;
  UiRole uiRole() const override { return UiRole::LayoutElement; }
};

}  // namespace engine
