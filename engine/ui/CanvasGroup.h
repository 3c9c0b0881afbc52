#pragma once
// Fades a subtree, or makes it non-interactable or transparent to pointers.
#include "engine/ui/UiComponent.h"

namespace engine {

class CanvasGroup final : public UiComponent {
  TOVI_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;

  void Fields(FieldVisitor& v) override;
  UiRole uiRole() const override { return UiRole::CanvasGroup; }
};

}  // namespace engine
