/*
 * Converts between the anchor model and plain rectangles: Stretch and Place write the anchor
 * fields, and ComputeRect turns them into a rectangle inside a given parent.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Fields(FieldVisitor& v) {
  UiComponent::Fields(v);
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
  v("anchoredPosition", anchoredPosition);
  v("sizeDelta", sizeDelta);
  v("ignoreSafeArea", ignoreSafeArea);
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
  anchorMin = glm::vec2(0.f);
  anchorMax = glm::vec2(1.f);
  // Parent 100 wide, insets 10 and 20, pivot 0.5: sizeDelta is -30 and anchoredPosition -5, which
  // ComputeRect turns back into 10 to 80.
  sizeDelta = -(insetMin + insetMax);
  anchoredPosition = insetMin - pivot * (insetMin + insetMax);
}

void RectTransform::Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  anchoredPosition = position;
  sizeDelta = size;
}

Canvas* RectTransform::canvas() const { return canvas_.get(); }

UiRect RectTransform::ComputeRect(const UiRect& parent) const {
  const glm::vec2 ps = parent.size();
  const glm::vec2 amin = parent.min + anchorMin * ps;
  const glm::vec2 amax = parent.min + anchorMax * ps;
  const glm::vec2 size = (amax - amin) + sizeDelta;
  // The reference point lies between the two anchors, at the pivot's own fraction of their span.
  const glm::vec2 pivotPoint = amin + (amax - amin) * pivot + anchoredPosition;
  UiRect r;
  r.min = pivotPoint - pivot * size;
  r.max = r.min + size;
  return r;
}

}  // namespace engine
