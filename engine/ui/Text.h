#pragma once
// A label. By default it does not catch pointers, so a button's label never hides the button.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class Text final : public Graphic {
  TOVI_COMPONENT(Text)
 public:
  Text();
  Text(const Text& o);

  std::string text;
  float fontSize = 32.f;  // canvas units
  UiTextAlign alignment = UiTextAlign::UpperLeft;
  bool wrap = true;
  bool bold = false;
  bool richText = true;

  void Fields(FieldVisitor& v) override;
  GraphicKind graphicKind() const override { return GraphicKind::Text; }

  // Colour runs of the current text (tags resolved when richText is on).
  const std::vector<UiTextRun>& runs() const;
  // The drawn characters, without tags.
  const std::string& plainText() const;
  // Size the text needs in canvas units at `size` (default: its fontSize); wrapWidth <= 0 means
  // unbounded.
  glm::vec2 PreferredSize(float wrapWidth, float size = 0.f) const;

 private:
  void Refresh() const;
  mutable std::string cachedSource_;
  mutable glm::vec4 cachedColor_{-1.f};
  mutable bool cachedRich_ = false;
  mutable bool cacheValid_ = false;
  mutable std::vector<UiTextRun> runs_;
  mutable std::string plain_;
};

}  // namespace engine
