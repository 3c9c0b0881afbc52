#include "game/scenes/GameScenes.h"

namespace game {

// Placeholder scene set until the shop's scene builders land.
void RegisterScenes(engine::Scene& scene, const LaunchOptions&) {
  const char* names[] = {"Splash", "HomeLoading", "MainMenu", "Play"};
  for (int i = 0; i < 4; ++i)
    scene.RegisterScene(i, names[i], [n = std::string(names[i])](engine::Scene& s) { s.CreateGameObject(n); });
}

int FirstScene(const LaunchOptions& options) { return options.skipIntro ? 3 : 0; }

engine::DataValue AutomationState() { return engine::DataValue::MakeObject(); }

}  // namespace game
