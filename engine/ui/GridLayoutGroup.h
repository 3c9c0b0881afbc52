#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis : uint8_t { Horizontal, Vertical };
enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

// Children in cells of cellSize, filling rows (startAxis Horizontal) or columns from startCorner.
// Flexible fits as many columns (or rows) as the rectangle has room for.
class GridLayoutGroup final : public LayoutGroup {
  TOVI_COMPONENT(GridLayoutGroup)
 public:
  glm::vec2 cellSize{100.f};
  glm::vec2 spacing{0.f};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void Fields(FieldVisitor& v) override;
  Kind kind() const override { return Kind::Grid; }
};

}  // namespace engine
