#pragma once
// The play scene's own advertisement features: the idle break with its countdown panel, the
// rewarded money and energy offers on the computer's bank page, the missing-network notice, the
// settings panel's close interstitial and the update button.
namespace engine {
class Scene;
}
class ToviUI;

namespace game {

struct HudLayout;

void BuildAdTriggers(engine::Scene& scene, const HudLayout& hud, ToviUI* ui);

}  // namespace game
