#pragma once
// Root of a UI tree. Screen canvases cover the window and scale from a reference resolution;
// world canvases stand in the 3D world at their object's pose (centred on it, facing -Z so they
// read correctly when looked at along +Z). A Canvas below another Canvas is an ordinary element.
#include "engine/ui/UiComponent.h"

#include <glm/glm.hpp>

namespace engine {

enum class CanvasRenderMode : uint8_t { ScreenSpace, WorldSpace };

class Canvas final : public UiComponent {
  TOVI_COMPONENT(Canvas)
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  int sortOrder = 0;  // higher draws on top and is hit first; ties: the one enabled later is on top
  // Screen canvases: the canvas is referenceResolution in size when the window has that shape;
  // otherwise the scale blends width and height logarithmically (0 = match width, 1 = height).
  glm::vec2 referenceResolution{1920.f, 1080.f};
  float matchWidthOrHeight = 0.5f;
  // Screen canvases: texts are drawn at least this many window pixels high however far the
  // canvas scales down (0: no floor); layout measures them at that size too.
  float minFontPixels = 0.f;
  // Screen canvases: lay the content out inside the UI system's safe area (the window less the
  // edges a banner advertisement holds), scaled from the reference resolution as if the screen
  // were that area, so nothing the player presses sits under a banner.
  bool safeArea = false;
  // World canvases: size in canvas units, and the size those units cover in the world.
  glm::vec2 worldCanvasSize{400.f, 300.f};
  glm::vec2 worldSize{1.f, 0.75f};

  void Fields(FieldVisitor& v) override;
  UiRole uiRole() const override { return UiRole::Canvas; }
  void OnEnable() override;
  void OnDisable() override;

  // Window pixels per canvas unit for a screen canvas (1 for world canvases).
  float scaleFactor() const;
  // Size in canvas units.
  glm::vec2 size() const;
  static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);
};

}  // namespace engine
