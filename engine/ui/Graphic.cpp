/*
 * Visits the colour and raycast flag; the per-pass tint stays out.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::Fields(FieldVisitor& v) {
  UiComponent::Fields(v);
  v("color", color);
  v("raycastTarget", raycastTarget);
}

}  // namespace engine
