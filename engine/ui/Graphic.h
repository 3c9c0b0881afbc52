#pragma once
// Base of the drawn elements. A graphic with raycastTarget set catches pointers over its rectangle.
#include <glm/glm.hpp>

#include "engine/ui/UiComponent.h"

namespace engine {

enum class GraphicKind : uint8_t { Image, Text };

class Graphic : public UiComponent {
 public:
  Graphic() = default;
  Graphic(const Graphic& o) : UiComponent(o), color(o.color), raycastTarget(o.raycastTarget) {}

  glm::vec4 color{1.f};
  bool raycastTarget = true;

  void Fields(FieldVisitor& v) override;
  UiRole uiRole() const override { return UiRole::Graphic; }
  virtual GraphicKind graphicKind() const = 0;

 private:
  friend class UiSystem;
  friend class UiLayoutPass;
  // Colour tint of the selectable this graphic belongs to, for the pass with this serial.
  glm::vec4 tint_{1.f};
  uint64_t tintSerial_ = 0;
};

}  // namespace engine
