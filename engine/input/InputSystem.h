#pragma once
// Start-of-frame input for a scene: applies the events Input::Feed queued, sends pointers, wheel,
// text and editing keys through the scene's UI, and publishes the touch pads' axes. The
// application calls BeginFrame from the scene's input hook.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class TouchPad;

class InputSystem final : public SceneSystem {
 public:
  explicit InputSystem(Scene& scene) : scene_(scene) {}
  void BeginFrame();

  void Register(TouchPad* pad);
  void Unregister(TouchPad* pad);

 private:
  Scene& scene_;
  std::vector<Ref<TouchPad>> pads_;
  std::vector<std::string> published_;  // pad axes set last frame, zeroed when no pad sets them
};

}  // namespace engine
