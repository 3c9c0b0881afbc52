#pragma once
// A scroll view: shows a window (the viewport, by default its own rectangle) onto a larger
// content, clips the content to it, and scrolls by dragging and by the mouse wheel. The content's
// anchored position is driven by the scroll position; offsets are clamped, there is no elastic
// overshoot or inertia.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class RectTransform;

class ScrollRect final : public UiComponent, public IDragHandler, public IScrollHandler {
  TOVI_COMPONENT(ScrollRect)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 60.f;  // canvas units per wheel step
  Event<glm::vec2> onValueChanged;  // normalized position

  void Fields(FieldVisitor& v) override;
  UiRole uiRole() const override { return UiRole::ScrollRect; }

  // (0,1) is the top-left end of the content, (1,0) the bottom-right, as of the latest layout.
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 n);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  // How far the content is scrolled from its top-left end, in canvas units.
  glm::vec2 scrollOffset() const { return offset_; }
  glm::vec2 scrollRange() const { return range_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  bool UseDragThreshold() const override { return true; }

 private:
  friend class UiLayoutPass;
  void SetOffset(glm::vec2 o);
  glm::vec2 offset_{0.f};
  glm::vec2 range_{0.f};
  glm::vec2 pendingNormalized_{0.f};
  bool hasPendingNormalized_ = false;
  glm::vec2 dragStartOffset_{0.f};
  glm::vec2 dragStartPointer_{0.f};
  glm::vec2 pixelsPerUnit_{1.f};
};

}  // namespace engine
