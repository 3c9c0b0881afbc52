#pragma once
// A rectangle of colour or a named sprite, optionally partly filled (progress bars, timers).
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class Image final : public Graphic {
  TOVI_COMPONENT(Image)
 public:
  std::string sprite;  // "" draws plain colour
  UiFillMethod fillMethod = UiFillMethod::None;
  float fillAmount = 1.f;  // drawn clamped to 0..1
  // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360
  // 0 top, 1 right, 2 bottom, 3 left, growing clockwise.
  int fillOrigin = 0;
  float rounding = 0.f;  // corner radius in canvas units

  void Fields(FieldVisitor& v) override;
  GraphicKind graphicKind() const override { return GraphicKind::Image; }
};

}  // namespace engine
