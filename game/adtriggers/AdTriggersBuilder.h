#pragma once
// The play scene's own advertisement features: the idle break with its countdown panel, the
// rewarded money and energy offers on the computer's bank page, the missing-network notice and
// the update button on the settings panel, and their wiring.
#include "engine/core/Scene.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class GameUpdate;
class IdleStateAd;
class InternetCheck;
class ToviUI;

namespace game {

struct AdTriggersHudLayout {
  engine::GameObject* adBreakPanel = nullptr;  // over everything while the break runs
  engine::Text* counterText = nullptr;         // "3", "2", "1"
  engine::Button* GetCashThroughAd = nullptr;
  engine::Button* GetEnergyThroughAd = nullptr;
  engine::GameObject* noInternetNotice = nullptr;
  engine::Button* updateButton = nullptr;
};

struct AdTriggersLayout {
  IdleStateAd* idle = nullptr;
  InternetCheck* networkCheck = nullptr;
  GameUpdate* update = nullptr;
};

// Into the walking view's root.
void BuildNetworkNotice(engine::Scene& s, engine::Transform* hud, AdTriggersHudLayout& out);
// Onto the computer's bank page.
void BuildRewardOffers(engine::Scene& s, engine::GameObject* bankPage, AdTriggersHudLayout& out);
// Into the settings panel's frame.
void BuildUpdateButton(engine::Scene& s, engine::GameObject* settingsFrame, AdTriggersHudLayout& out);
// Into the canvas, last.
void BuildIdleBreakPanel(engine::Scene& s, engine::Transform* canvas, AdTriggersHudLayout& out);

AdTriggersLayout BuildAdTriggers(engine::Scene& s, const AdTriggersHudLayout& hud);
void WireAdTriggers(const AdTriggersHudLayout& hud, const AdTriggersLayout& triggers, ToviUI* ui);

}  // namespace game
