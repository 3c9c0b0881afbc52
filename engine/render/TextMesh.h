#pragma once
// Text placed in the world (labels on objects). The text lies in the object's XY plane and reads
// correctly from its -Z side (like the quad mesh), anchored at the transform.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class TextMesh final : public Component {
  TOVI_COMPONENT(TextMesh)
 public:
  std::string text;
  glm::vec4 color{1.f};
  float characterSize = 0.1f;  // world height of one line, before the transform's scale
  float fontSize = 48.f;       // glyph resolution in pixels per line
  UiTextAlign anchor = UiTextAlign::MiddleCenter;  // which point of the text sits at the transform
  float maxWidth = 0.f;        // world units before scale; > 0 wraps lines at this width
  bool bold = false;

  void Fields(FieldVisitor& v) override {
    Component::Fields(v);
    v("text", text);
    v("color", color);
    v("characterSize", characterSize);
    v("fontSize", fontSize);
    v("anchor", anchor);
    v("maxWidth", maxWidth);
    v("bold", bold);
  }
  void OnEnable() override;
  void OnDisable() override;

  // The text as a world canvas: one Text command, canvas pixels = font pixels. Needs the
  // measured block size (in font pixels) of the text.
  UiDrawList BuildDrawList(glm::vec2 blockSize) const;

 private:
  RegistrySlot slot_;
};

}  // namespace engine
