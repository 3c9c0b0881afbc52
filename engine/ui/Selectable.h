#pragma once
// Base of the interactive controls: the interactable switch and the colour tint that shows the
// control's state (normal, pressed, disabled) on its target graphic.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class Graphic;

struct ColorBlock {
  glm::vec4 normalColor{1.f};
  glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.f};
  glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1.f;
};

class Selectable : public UiComponent, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Selectable() = default;
  Selectable(const Selectable& o);

  bool interactable = true;
  Ref<Graphic> targetGraphic;  // unset: the Graphic on the same object
  ColorBlock colors;

  void Fields(FieldVisitor& v) override;
  UiRole uiRole() const override { return UiRole::Selectable; }
  void OnDisable() override;

  // Its own switch and every enclosing CanvasGroup's.
  bool IsInteractable() const;
  bool IsPressed() const { return !pressedBy_.empty(); }
  Graphic* ResolveTargetGraphic() const;
  // Tint for the current state; groupsInteractable is what the enclosing groups allow.
  glm::vec4 CurrentTint(bool groupsInteractable) const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  // Called by each layout pass before the control's children are placed, so that it can drive
  // the parts it owns (a slider's fill and handle, a field's label).
  virtual void PrepareLayout() {}

 private:
  std::vector<int64_t> pressedBy_;  // pointers holding the control down
};

}  // namespace engine
