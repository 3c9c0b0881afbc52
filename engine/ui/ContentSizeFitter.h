#pragma once
// Sizes its object to what its content needs (a layout group's children, or its Text), e.g. the
// content of a scroll view growing with its list. Only meaningful on axes where the object's
// anchors coincide.
#include "engine/ui/UiComponent.h"

namespace engine {

enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public UiComponent {
  TOVI_COMPONENT(ContentSizeFitter)
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fields(FieldVisitor& v) override;
  UiRole uiRole() const override { return UiRole::Fitter; }
};

}  // namespace engine
