#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  TOVI_COMPONENT(VerticalLayoutGroup)
 public:
  Kind kind() const override { return Kind::Vertical; }
};

}  // namespace engine
