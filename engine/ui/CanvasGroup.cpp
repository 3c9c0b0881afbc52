/*
 * Passes the inherited fields, then the group's own settings, to a visitor.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

void CanvasGroup::Fields(FieldVisitor& v) {
  UiComponent::Fields(v);
  v("alpha", alpha);
  v("interactable", interactable);
  v("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
