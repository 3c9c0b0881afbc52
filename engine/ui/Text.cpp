/*
 * Keeps a label's colour runs and tag-free string, rebuilt on demand when the text, colour or
 * rich-text switch has changed, and measures that string for layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Text::Text() {
  raycastTarget = false;
  color = {0.196f, 0.196f, 0.196f, 1.f};
}

// The cache is not copied; the copy rebuilds it on its first read.
Text::Text(const Text& o)
    : Graphic(o), text(o.text), fontSize(o.fontSize), alignment(o.alignment), wrap(o.wrap), bold(o.bold),
      richText(o.richText) {}

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("text", text);
  v("fontSize", fontSize);
  v("alignment", alignment);
  v("wrap", wrap);
  v("bold", bold);
  v("richText", richText);
}

void Text::Refresh() const {
  // The fields are public and can change without a call, so the inputs are compared by value on
  // each read.
  if (cacheValid_ && cachedSource_ == text && cachedColor_ == color && cachedRich_ == richText) return;
  cachedSource_ = text;
  cachedColor_ = color;
  cachedRich_ = richText;
  cacheValid_ = true;
  runs_.clear();
  if (richText) {
    runs_ = ParseRichText(text, color);
    plain_.clear();
    for (auto& r : runs_) plain_ += r.text;
  } else {
    plain_ = text;
    if (!text.empty()) runs_.push_back({text, color});
  }
}

const std::vector<UiTextRun>& Text::runs() const {
  Refresh();
  return runs_;
}

const std::string& Text::plainText() const {
  Refresh();
  return plain_;
}

glm::vec2 Text::PreferredSize(float wrapWidth, float size) const {
  const std::string& s = plainText();
  if (size <= 0.f) size = fontSize;
  const glm::vec2 natural = UiSystem::MeasureText(s, size, 0.f);
  if (!wrap || wrapWidth <= 0 || natural.x <= wrapWidth) return natural;
  // Only the height comes from wrapping; the width stays the unwrapped one.
  return {natural.x, UiSystem::MeasureText(s, size, wrapWidth).y};
}

}  // namespace engine
