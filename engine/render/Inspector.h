#pragma once
// The debug inspector (F1 in a window): the scene tree, the selected object's components and
// their fields (read and edited through Component::Fields), the save store's values and the frame
// time. Drawn by the GL renderer with Dear ImGui.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene;
struct RenderStats;

class Inspector {
 public:
  bool open = false;
  Ref<GameObject> selected;
  enum class Tab { Scene, SaveStore, Frame };
  // Brings a tab to the front on the next draw.
  void ShowTab(Tab tab) { showTab_ = int(tab); }

  // Lists the save store's keys; the app installs it (the renderer does not link the store).
  // Without one the inspector offers a look-up by key.
  static inline std::function<std::vector<std::string>()> listPreferenceKeys;

  // Records one frame's duration for the frame-time graph.
  void AddFrameTime(float ms);
  // Between ImGui::NewFrame and ImGui::Render.
  void Draw(Scene& scene, const RenderStats& stats);

 private:
  void DrawTree(GameObject* g);
  void DrawSelection();
  void DrawPreferences();
  void DrawFrameTime(const RenderStats& stats);

  std::vector<float> frameMs_ = std::vector<float>(240, 0.f);
  int frameHead_ = 0;
  int frameCount_ = 0;
  std::string prefKey_;
  std::string prefEdit_;
  std::string filter_;
  int showTab_ = -1;
};

}  // namespace engine
