#pragma once
// A value between minValue and maxValue, moved by dragging along the slider. Every way of setting
// it clamps (and rounds, with wholeNumbers); onValueChanged runs only when the value changes and
// never for SetValueWithoutNotify.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public IDragHandler {
  TOVI_COMPONENT(Slider)
 public:
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value; its parent is the drag area
  SliderDirection direction = SliderDirection::LeftToRight;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  void Fields(FieldVisitor& v) override;
  bool SetFieldAsInput(std::string_view name, const FieldPtr& value) override;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const;  // always within the range
  float normalizedValue() const;
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float n);

  // Places the fill and handle for the current value (the layout pass calls it).
  void UpdateVisuals();
  void PrepareLayout() override { UpdateVisuals(); }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void Set(float v, bool notify, float before);
  void SetFromPointer(const PointerEventData& e);
  float min_ = 0.f, max_ = 1.f, value_ = 0.f;
};

}  // namespace engine
