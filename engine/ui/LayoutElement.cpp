/*
 * Hands the layout overrides of one child to a field visitor, after the base class fields.
 */
#include "engine/ui/LayoutElement.h"

namespace engine {

void LayoutElement::Fields(FieldVisitor& v) {
  UiComponent::Fields(v);
  v("ignoreLayout", ignoreLayout);
  v("preferredWidth", preferredWidth);
  v("preferredHeight", preferredHeight);
  v("flexibleWidth", flexibleWidth);
  v("flexibleHeight", flexibleHeight);
}

}  // namespace engine
