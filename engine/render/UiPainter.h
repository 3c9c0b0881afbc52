#pragma once
// Turns a UiDrawList into Dear ImGui draw-list geometry (internal to the renderer). The geometry
// is in canvas pixels; the GL side places it on the window or at the canvas's world pose.
#include <functional>
#include <string>
#include <vector>

#include <imgui.h>

#include <glm/glm.hpp>

#include "engine/render/FontLibrary.h"
#include "engine/ui/UiDraw.h"

namespace engine {

struct SpriteTexture {
  ImTextureID texture = nullptr;  // null: paint as plain colour
  glm::vec2 uvMin{0.f}, uvMax{1.f};
};

class UiPainter {
 public:
  using SpriteResolver = std::function<SpriteTexture(const std::string& name)>;
  UiPainter(FontLibrary& fonts, SpriteResolver sprites) : fonts_(fonts), sprites_(std::move(sprites)) {}

  struct Options {
    glm::vec2 clipMin{-1e6f}, clipMax{1e6f};  // commands wholly outside are skipped
    bool snapText = true;                     // whole-pixel text origins (screen canvases)
  };
  // Resets `out` and fills it with the list's commands.
  void Paint(const UiDrawList& list, ImDrawList& out, const Options& options);
  // Appends one command (the current clip rect of `out` applies).
  void PaintCommand(const UiCommand& cmd, ImDrawList& out, bool snapText);
  // A sprite quad rotated by `angle` radians about its centre (waypoint arrows).
  void PaintRotated(const std::string& sprite, glm::vec2 center, glm::vec2 size, float angle, glm::vec4 color,
                    ImDrawList& out);

  void BeginList(ImDrawList& out, glm::vec2 clipMin, glm::vec2 clipMax);
  int commandsPainted() const { return painted_; }
  int commandsCulled() const { return culled_; }

 private:
  void PaintText(const UiCommand& cmd, ImDrawList& out, bool snap);
  void PaintImage(const UiCommand& cmd, ImDrawList& out);

  FontLibrary& fonts_;
  SpriteResolver sprites_;
  std::vector<TextLine> lines_;
  std::string text_;
  std::vector<std::size_t> runEnds_;
  std::vector<ImVec2> poly_;
  int painted_ = 0, culled_ = 0;
};

ImU32 ToImColor(const glm::vec4& c);

}  // namespace engine
