#pragma once
// The UI fonts (internal to the renderer): DejaVu Sans regular and bold baked by Dear ImGui at a
// few pixel sizes into one atlas, the text layout shared by measuring and painting, and the
// UiTextMetrics the UI module measures with. Works without a GL context (headless runs measure
// exactly like windowed ones); built on first use. Measuring needs only the glyphs' advances, so
// the glyphs are rasterised into the atlas only when something asks for the atlas to draw with.
#include <memory>
#include <string>
#include <thread>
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

// Fills an atlas's fonts with their glyphs' metrics only, none rasterised: the advances, ascent,
// descent and lookup tables measuring reads, equal to what a Build() gives them. False when a
// font cannot be read (the atlas is then left to Build()).
bool BuildFontMetrics(ImFontAtlas& atlas);

class FontLibrary {
 public:
  static FontLibrary& Instance();
  // Bakes the atlas on a thread of its own, for a window about to open: its first use waits
  // for it. Call from the thread that draws, before anything else uses the fonts.
  static void BakeAhead();
  ~FontLibrary();

  // The atlas with its glyphs rasterised (baked on the first call).
  ImFontAtlas& atlas() {
    Settle();
    if (!baked_) Bake();
    return *atlas_;
  }
  // The baked font best suited to draw at `size` pixels.
  ImFont* Pick(float size, bool bold) const;
  ImFont* inspectorFont() const {
    Settle();
    return inspector_;
  }
  bool usingFallbackFont() const { return fallback_; }
  ImDrawListSharedData* drawListData() {
    Settle();
    if (!baked_) Bake();
    return shared_.get();
  }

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
  void Bake();
  // Waits for a bake running ahead (the fonts are rebuilt in place while it runs).
  void Settle() const {
    if (baker_.joinable()) baker_.join();
  }
  std::unique_ptr<ImFontAtlas> atlas_;
  bool baked_ = false;
  mutable std::thread baker_;
  std::vector<std::vector<unsigned char>> fontData_;
  std::vector<ImFont*> regular_, bold_;  // ascending sizes
  ImFont* inspector_ = nullptr;
  bool fallback_ = false;
  std::unique_ptr<ImDrawListSharedData> shared_;
  Metrics metrics_{*this};
  mutable std::vector<TextLine> scratch_;
};

}  // namespace engine
