#pragma once
// Settings and audio in the play scene: the sound holder with every named source, the volume
// follower, and the settings panel's sliders, volume toggles and frame-rate read-out.
namespace engine {
class Scene;
}

namespace game {

struct HudLayout;
struct ShopLayout;

void BuildSettings(engine::Scene& scene, const HudLayout& hud, const ShopLayout& shop);

}  // namespace game
