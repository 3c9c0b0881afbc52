#pragma once
// What the UI tree hands to the painter each frame: one list of primitives per canvas, in
// back-to-front order. The UI module builds these lists; the renderer paints them (screen
// canvases straight onto the window, world canvases into the 3D view at their world pose).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class UiCommandType : uint8_t { Rect, Image, Text, PushClip, PopClip };
enum class UiTextAlign : uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                                   LowerLeft, LowerCenter, LowerRight };
enum class UiFillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

// A run of text in one colour (rich-text tags already resolved).
struct UiTextRun {
  std::string text;
  glm::vec4 color;
};

struct UiCommand {
  UiCommandType type = UiCommandType::Rect;
  // Rectangle in canvas pixels: screen canvases use window pixels with (0,0) top-left;
  // world canvases use their own reference units, (0,0) top-left of the canvas.
  glm::vec2 min{0.f}, max{0.f};
  glm::vec4 color{1.f};
  float rounding = 0.f;
  float outlineWidth = 0.f;       // Rect: > 0 draws only the outline
  std::string sprite;             // Image: sprite name ("" = plain colour)
  UiFillMethod fill = UiFillMethod::None;
  float fillAmount = 1.f;         // Image: 0..1 of the fill method
  int fillOrigin = 0;             // Image: 0 = left/bottom/top start, see Image
  std::vector<UiTextRun> runs;    // Text
  float fontSize = 24.f;          // Text, in canvas pixels
  UiTextAlign align = UiTextAlign::UpperLeft;
  bool wrap = true;
  bool bold = false;
};

struct UiDrawList {
  bool worldSpace = false;
  glm::mat4 canvasToWorld{1.f};  // world canvases: canvas pixel (x, y) -> world point
  glm::vec2 size{0.f};           // canvas size in canvas pixels
  int sortOrder = 0;
  std::vector<UiCommand> commands;
};

// Text measuring, provided by the painter so that layout can size texts; the UI falls back to
// an estimate when no painter is installed (headless runs).
struct UiTextMetrics {
  virtual ~UiTextMetrics() = default;
  virtual glm::vec2 Measure(const std::string& utf8, float fontSize, float wrapWidth) = 0;
  // Bold glyphs are wider: texts drawn with UiCommand::bold should be measured with bold = true,
  // or a width that fits the regular face can wrap when painted.
  virtual glm::vec2 MeasureStyled(const std::string& utf8, float fontSize, float wrapWidth, bool bold) {
    (void)bold;
    return Measure(utf8, fontSize, wrapWidth);
  }
};

}  // namespace engine
