/*
 * Hands layout group settings to a field visitor, from the base class down: each Fields calls its
 * parent's first, so shared settings precede the added ones.
 */
#include "engine/ui/LayoutGroup.h"

namespace engine {

void LayoutGroup::Fields(FieldVisitor& v) {
  UiComponent::Fields(v);
  v("padding", padding);
  v("childAlignment", childAlignment);
}

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v("spacing", spacing);
  v("childControlWidth", childControlWidth);
  v("childControlHeight", childControlHeight);
  v("childForceExpandWidth", childForceExpandWidth);
  v("childForceExpandHeight", childForceExpandHeight);
}

}  // namespace engine
