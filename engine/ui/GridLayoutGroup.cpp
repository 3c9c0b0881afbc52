/*
 * Visits the fields inherited from LayoutGroup first, then the grid's cell, spacing, fill order
 * and constraint settings.
 */
#include "engine/ui/GridLayoutGroup.h"

namespace engine {

void GridLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v("cellSize", cellSize);
  v("spacing", spacing);
  v("startCorner", startCorner);
  v("startAxis", startAxis);
  v("constraint", constraint);
  v("constraintCount", constraintCount);
}

}  // namespace engine
