#pragma once
// Short messages over everything, hidden after their time (see UiSystem::ShowToast).
#include <string>
#include <vector>

namespace engine {

struct Toast {
  // Shown in the current scene; ignored (with a warning) when there is no scene.
  static void Show(std::string text, float seconds = 1.5f);
  static std::vector<std::string> Visible();
};

}  // namespace engine
