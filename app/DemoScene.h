#pragma once
#include "engine/core/Scene.h"

namespace app {

// The engine demo room (`tovimart --demo`): walk with the stick or WASD, look with the touch pad
// or the mouse; outlined and glowing objects, world text, and a panel with buttons, a slider, a
// text field and a scrolling list.
constexpr int kDemoSceneIndex = 100;
void RegisterDemoScene(engine::Scene& scene);

}  // namespace app
