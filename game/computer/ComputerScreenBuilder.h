#pragma once
// The computer's screen inside the HUD's computer panel: the catalogue with its category tabs and
// product cards, the basket, the delivery list with live timers and skip prices, the licence and
// expansion pages and the colour editor, and the ordering components behind them.
#include <vector>

#include "engine/core/Scene.h"

class ToviController;
class ComputerController;
class OrderManager;
class LicenseManager;
class ExpansionManager;

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

struct HudLayout;
struct PrefabSet;
struct ShopLayout;
class Catalogue;

struct ComputerScreenLayout {
  ComputerController* computer = nullptr;
  OrderManager* orders = nullptr;
  LicenseManager* licences = nullptr;
  ExpansionManager* expansions = nullptr;
  engine::GameObject* catalogue = nullptr;   // the cards and their category tabs
  engine::GameObject* basket = nullptr;      // PanelBasket
  engine::GameObject* deliveries = nullptr;  // the delivery list
  engine::Button* skipByEnergy = nullptr;
  engine::Button* skipByAd = nullptr;
  engine::Button* orderButton = nullptr;
  engine::Button* clearButton = nullptr;
  std::vector<engine::Button*> categoryButtons;  // one per catalogue tab
  engine::Button* expansionsTab = nullptr;
  engine::Button* licencesTab = nullptr;
  engine::Button* bankButton = nullptr;
  engine::Button* rewardButton = nullptr;  // bank page: a rewarded advertisement for cash
  engine::Button* colourDone = nullptr;
};

// Builds the screen and its components; `controller` is the play scene's hub.
ComputerScreenLayout BuildComputerScreen(engine::Scene& scene, const HudLayout& hud, const PrefabSet& prefabs,
                                         const Catalogue& catalogue, ToviController* controller);
// Connects the screen's buttons, the sounds and the shop's tappable computer once the rest of the
// scene exists.
void WireComputerScreen(const ComputerScreenLayout& layout, const HudLayout& hud, const ShopLayout& shop,
                        ToviController* controller);

}  // namespace game
