#pragma once
// The UI fonts (internal to the renderer): DejaVu Sans regular and bold baked by Dear ImGui at a
// few pixel sizes into one atlas, the text layout shared by measuring and painting, and the
// UiTextMetrics the UI module measures with. Works without a GL context (headless runs measure
// exactly like windowed ones); built on first use.
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include <glm/glm.hpp>

#include "engine/ui/UiDraw.h"

struct ImDrawListSharedData;

namespace engine {

struct TextLine {
  const char* begin;
  const char* end;  // trailing blanks excluded
  float width;
};

class FontLibrary {
 public:
  static FontLibrary& Instance();
  ~FontLibrary();

  ImFontAtlas& atlas() { return *atlas_; }
  // The baked font best suited to draw at `size` pixels.
  ImFont* Pick(float size, bool bold) const;
  ImFont* inspectorFont() const { return inspector_; }
  bool usingFallbackFont() const { return fallback_; }
  ImDrawListSharedData* drawListData() { return shared_.get(); }

  // Lines of [b, e) at `size` pixels; wrapWidth <= 0 breaks only at '\n'.
  void Layout(const ImFont* font, float size, const char* b, const char* e, float wrapWidth,
              std::vector<TextLine>& out) const;
  glm::vec2 Measure(const std::string& utf8, float size, float wrapWidth, bool bold) const;

  // For the UI module.
  class Metrics final : public UiTextMetrics {
   public:
    explicit Metrics(FontLibrary& lib) : lib_(lib) {}
    glm::vec2 Measure(const std::string& utf8, float fontSize, float wrapWidth) override {
      return lib_.Measure(utf8, fontSize, wrapWidth, false);
    }
    glm::vec2 MeasureStyled(const std::string& utf8, float fontSize, float wrapWidth, bool bold) override {
      return lib_.Measure(utf8, fontSize, wrapWidth, bold);
    }

   private:
    FontLibrary& lib_;
  };
  Metrics& metrics() { return metrics_; }

  static constexpr float kWrapTolerance = 0.5f;  // pixels a line may exceed its wrap width

 private:
  FontLibrary();
  std::unique_ptr<ImFontAtlas> atlas_;
  std::vector<std::vector<unsigned char>> fontData_;
  std::vector<ImFont*> regular_, bold_;  // ascending sizes
  ImFont* inspector_ = nullptr;
  bool fallback_ = false;
  std::unique_ptr<ImDrawListSharedData> shared_;
  Metrics metrics_{*this};
  mutable std::vector<TextLine> scratch_;
};

}  // namespace engine
