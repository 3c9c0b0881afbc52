/*
 * Stands in for a drawing backend when there is no window: a frame only tallies what the scene's
 * RenderWorld and the UI draw lists hold, and no pixels are made. Beside it sit the parts that no
 * backend owns: pass names, screenshots written through the virtual CaptureFrame, and text metrics
 * taken from the shared FontLibrary.
 */
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

class NullRenderer final : public Renderer {
 public:
  void Render(Scene& scene, const std::vector<UiDrawList>& ui) override {
    // Counts start from zero each frame. Nothing is culled here, so every registered renderer
    // counts as drawn; without a RenderWorld the count stays 0.
    stats_ = RenderStats{};
    if (RenderWorld* w = scene.FindSystem<RenderWorld>()) stats_.meshesDrawn = int(w->renderers.items().size());
    for (const UiDrawList& l : ui) {
      (l.worldSpace ? stats_.worldCanvases : stats_.screenCanvases)++;
      stats_.uiCommands += int(l.commands.size());
    }
  }
  bool CaptureFrame(Bitmap& out) override {
    out = Bitmap();
    return false;
  }
  UiTextMetrics& textMetrics() override { return DefaultTextMetrics(); }
  bool isNull() const override { return true; }
  const RenderStats& stats() const override { return stats_; }

 private:
  RenderStats stats_;
};

}  // namespace

const char* RenderStats::PassName(int pass) {
  // Indexed by the Pass value, so the order must match that enum; -1 or kPassCount (7) gives "?".
  static const char* const kNames[kPassCount] = {"clear",   "opaque",  "outlines", "blended",
                                                 "resolve", "overlay", "present"};
  return pass >= 0 && pass < kPassCount ? kNames[pass] : "?";
}

bool Renderer::SaveScreenshot(const std::string& path) {
  Bitmap img;
  if (!CaptureFrame(img)) {
    Log::Error("screenshot " + path + ": " +
               (isNull() ? "the headless renderer draws no picture" : "no frame drawn yet"));
    return false;
  }
  return SavePng(path, img);
}

std::unique_ptr<Renderer> CreateNullRenderer() { return std::make_unique<NullRenderer>(); }

UiTextMetrics& DefaultTextMetrics() { return FontLibrary::Instance().metrics(); }
void BakeFontsAhead() { FontLibrary::BakeAhead(); }

}  // namespace engine
