#pragma once
// The day, the objectives and the tutorial in the play scene: the clock and the end of the day,
// the objective chain over the HUD's objective cards, and the tutorial's hint screens with their
// pointers, from content/progress.json.
namespace engine {
class Scene;
}
class ToviController;

namespace game {

struct HudLayout;
struct ShopLayout;
struct PrefabSet;

void BuildProgress(engine::Scene& scene, const HudLayout& hud, const ShopLayout& shop, const PrefabSet& prefabs,
                   ToviController* controller);

}  // namespace game
