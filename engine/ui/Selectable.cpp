/*
 * Tracks which pointers press a control and picks its tint. OnPointerDown records the pointer's
 * id, OnPointerUp removes it and OnDisable clears them all. Ids are kept rather than a flag, so
 * one finger lifting leaves another's press in place. CurrentTint lets the disabled colour win
 * over the pressed one.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The list of pressing pointers is left out, so a copy starts unpressed.
Selectable::Selectable(const Selectable& o)
    : UiComponent(o), interactable(o.interactable), targetGraphic(o.targetGraphic), colors(o.colors) {}

void Selectable::Fields(FieldVisitor& v) {
  UiComponent::Fields(v);
  v("interactable", interactable);
  v("targetGraphic", targetGraphic);
  v("normalColor", colors.normalColor);
  v("pressedColor", colors.pressedColor);
  v("disabledColor", colors.disabledColor);
  v("colorMultiplier", colors.colorMultiplier);
}

void Selectable::OnDisable() { pressedBy_.clear(); }

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // One enabled group that is not interactable, on this object or an ancestor, is enough to block
  // the control.
  for (const Transform* t = transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
      if (g->isActiveAndEnabled() && !g->interactable) return false;
  return true;
}

Graphic* Selectable::ResolveTargetGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

glm::vec4 Selectable::CurrentTint(bool groupsInteractable) const {
  glm::vec4 c = colors.normalColor;
  if (!interactable || !groupsInteractable)
    c = colors.disabledColor;
  else if (IsPressed())
    c = colors.pressedColor;
  return glm::clamp(c * colors.colorMultiplier, glm::vec4(0.f), glm::vec4(1.f));
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end()) pressedBy_.push_back(e.pointerId);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Not tied to IsInteractable, so a press is released even if the control was blocked in the
  // meantime.
  pressedBy_.erase(std::remove(pressedBy_.begin(), pressedBy_.end(), e.pointerId), pressedBy_.end());
}

}  // namespace engine
