#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  TOVI_COMPONENT(HorizontalLayoutGroup)
 public:
  Kind kind() const override { return Kind::Horizontal; }
};

}  // namespace engine
