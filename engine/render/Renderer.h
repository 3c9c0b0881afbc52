#pragma once
// Draws the scene and the UI. Two backends: OpenGL (3.3 core or ES 3.0, on a Window) and null
// (headless: no window, no GL; measures text exactly like the GL one).
//
// Each frame, after LateUpdate (the scene's render hook):
//   renderer->Render(scene, uiDrawLists);   // draws and shows the frame
// and at any time after a Render:
//   renderer->SaveScreenshot("shot.png");  // the last frame drawn, as a PNG
//
// What a frame holds, back to front: the 3D view from Camera::main() (drawn at
// RenderSettings::renderScale x the window size, then scaled to the window) with opaque meshes,
// outlines, then transparent meshes, world canvases and world texts sorted by distance; waypoint
// arrows; screen canvases by sortOrder (stable); the debug inspector (F1).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class Scene;
class Window;
class Inspector;

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int meshesDrawn = 0;     // mesh renderers that reached the GPU
  int meshesCulled = 0;    // outside the view
  int meshesOccluded = 0;  // in the view but wholly behind a wall (included in meshesCulled)
  int outlines = 0;
  int worldCanvases = 0;  // including world texts
  int screenCanvases = 0;
  int uiCommands = 0;
  int uiCommandsCulled = 0;
  glm::ivec2 viewSize{0};  // the 3D target's size
  double cpuMs = 0;        // time spent in the last Render call
  int uiLayerRedraws = 0;  // 1 when the screen canvases changed and were drawn again
  int uiTilesRedrawn = 0;  // how much of the layer that took, in 32x32 tiles
  // With RenderSettings::passTimings: wall time of each pass, the GPU finished after each.
  enum Pass { kClear, kOpaque, kOutlines, kBlended, kResolve, kOverlay, kPresent, kPassCount };
  double passMs[kPassCount] = {};
  static const char* PassName(int pass);
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(Scene& scene, const std::vector<UiDrawList>& ui) = 0;
  // The last frame drawn; false (and an empty image) when there is none.
  virtual bool CaptureFrame(Bitmap& out) = 0;
  // Writes the last frame as a PNG; false with a logged reason when there is no picture (null
  // renderer, nothing drawn yet) or the file cannot be written.
  bool SaveScreenshot(const std::string& path);
  // Text sizes as this renderer paints them (hand it to the UI module).
  virtual UiTextMetrics& textMetrics() = 0;
  virtual bool isNull() const = 0;
  virtual const RenderStats& stats() const = 0;
  // The F1 debug inspector; null on the null renderer.
  virtual Inspector* inspector() { return nullptr; }
};

struct GlRendererOptions {
  // Keep a copy of every finished frame so that SaveScreenshot works after the frame was shown
  // (one full-window GPU copy a frame).
  bool keepLastFrame = true;
  bool inspector = true;  // F1 opens it
};

std::unique_ptr<Renderer> CreateNullRenderer();
// The window (and its GL context) must outlive the renderer. Null and a message in `error` when
// the GL functions or shaders are not available.
std::unique_ptr<Renderer> CreateGlRenderer(Window& window, std::string* error = nullptr,
                                           const GlRendererOptions& options = {});

// The text metrics of the UI fonts without any renderer (tools and tests).
UiTextMetrics& DefaultTextMetrics();
// Starts baking the UI fonts' atlas on a thread of its own while a window is being opened; the
// GL renderer's first use of it waits for it.
void BakeFontsAhead();

}  // namespace engine
