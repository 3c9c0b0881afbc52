#pragma once
// The rectangle of a UI element, placed in its parent's rectangle by the anchor model:
// anchorMin/anchorMax are fractions of the parent rectangle ((0,0) bottom-left, (1,1) top-right);
// where the anchors coincide, sizeDelta is the size; where they are apart, sizeDelta is added to
// the span between them. anchoredPosition moves the pivot away from the anchors' reference point.
// Rectangle space is y-up in canvas units; draw lists and pointers use y-down pixels.
//
// The object's Transform also counts: its local position (x, y) is added to the anchored
// position and its local scale scales the element and its children about the pivot, so that
// move and scale tweens work on UI elements. Rotation is not applied.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Selectable;
class ScrollRect;
class RectMask2D;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;
class UiPointerRegion;

// The UI components of one object, sorted by role (cached on its RectTransform).
struct UiParts {
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  Graphic* graphic = nullptr;
  Selectable* selectable = nullptr;
  ScrollRect* scroll = nullptr;
  RectMask2D* mask = nullptr;
  LayoutGroup* layout = nullptr;
  LayoutElement* element = nullptr;
  ContentSizeFitter* fitter = nullptr;
  UiPointerRegion* region = nullptr;
};

class RectTransform final : public UiComponent {
  TOVI_COMPONENT(RectTransform)
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.f};
  glm::vec2 sizeDelta{100.f};
  // On a safe-area canvas: placed in the whole window instead (the crosshair at the screen's
  // centre, a backdrop). Its children follow it, so keep it to elements without controls.
  bool ignoreSafeArea = false;

  void Fields(FieldVisitor& v) override;
  UiRole uiRole() const override { return UiRole::Rect; }

  // Fill the parent, inset by `min` (left, bottom) and `max` (right, top).
  void Stretch(glm::vec2 insetMin = glm::vec2(0.f), glm::vec2 insetMax = glm::vec2(0.f));
  // Anchor and pivot at one point of the parent (e.g. (0,1) top-left), with a size and offset.
  void Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);

  // Rectangle within the parent rectangle `parent` (both in the parent's units).
  UiRect ComputeRect(const UiRect& parent) const;

  // Results of the latest layout.
  const UiRect& rect() const { return rect_; }            // in the parent's units, y up
  const UiRect& canvasRect() const { return canvasRect_; }  // canvas units, y up
  const UiRect& screenRect() const { return pixelRect_; }   // canvas pixels, y down, unclipped
  const UiRect& visibleRect() const { return visibleRect_; }  // screenRect cut by masks and the canvas
  Canvas* canvas() const;
  // Pixels per own unit (canvas scale times every enclosing local scale).
  glm::vec2 pixelsPerUnit() const { return pixelsPerUnit_; }
  uint64_t layoutSerial() const { return layoutSerial_; }

 private:
  friend class UiSystem;
  friend class UiLayoutPass;
  friend class ScrollRect;
  UiRect rect_, canvasRect_, pixelRect_, visibleRect_;
  glm::vec2 pixelsPerUnit_{1.f};
  Ref<Canvas> canvas_;
  uint64_t layoutSerial_ = 0;
  ScrollRect* scrollDriver_ = nullptr;  // set each pass by the scroll view this is the content of
  uint64_t scrollDriverSerial_ = 0;
  uint64_t clipSerial_ = 0;  // a scroll view marked this as its viewport for the pass
  // Parts cache, rebuilt when the object's component list changes.
  UiParts parts_;
  std::size_t partsCount_ = static_cast<std::size_t>(-1);
  uint64_t partsLastId_ = 0;
};

}  // namespace engine
