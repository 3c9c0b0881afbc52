/*
 * Hands the base fields, then the fit mode of each axis, to a visitor.
 */
#include "engine/ui/ContentSizeFitter.h"

namespace engine {

void ContentSizeFitter::Fields(FieldVisitor& v) {
  UiComponent::Fields(v);
  v("horizontalFit", horizontalFit);
  v("verticalFit", verticalFit);
}

}  // namespace engine
