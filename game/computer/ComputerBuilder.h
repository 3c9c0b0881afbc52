#pragma once
// The computer's part of the play scene: the desk in the storage room with the screen the player
// taps, the computer panel of the HUD (pages, tab switches, balance), the colour editor's panel,
// and the wiring of ComputerController with the catalogue tabs bound to this scene's templates.
#include "engine/core/Scene.h"
#include "game/kit/SceneKit.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class ToviController;
class ToviUI;

namespace game {

struct PrefabSet;
struct ShopPlan;

struct ComputerDeskLayout {
  engine::GameObject* computerRoot = nullptr;           // the desk with the computer
  engine::GameObject* InteractComputer = nullptr;       // layer 15
  engine::GameObject* directionForEmptyShop = nullptr;  // arrow to the computer (inactive)
};
ComputerDeskLayout BuildComputerDesk(engine::Scene& s, const ShopPlan& plan, engine::Transform* shop,
                                     modelkit::NavInputs& nav);

struct ComputerPanelLayout {
  engine::GameObject* PanelComputer = nullptr;
  engine::Text* CashText = nullptr;  // the computer's balance, two decimals, no sign
  // The computer's pages and parts the game moves between.
  engine::GameObject* computerBg = nullptr;
  engine::GameObject* shopPage = nullptr;
  engine::GameObject* bankPage = nullptr;
  engine::GameObject* customizationPage = nullptr;
  engine::GameObject* computerBgRef = nullptr;     // tutorial overlay of the computer
  engine::GameObject* computerCrossBtn = nullptr;  // close button; child 1 is its hint marker
  engine::Button* Shop = nullptr;
  engine::Button* Customization = nullptr;
  engine::Button* TurnOff = nullptr;
};
ComputerPanelLayout BuildComputerPanel(engine::Scene& s, engine::Transform* canvas);

// The colour editor's panel (a titled frame for now).
struct ColourPanelLayout {
  engine::GameObject* PanelColorize = nullptr;
  engine::Button* colorizeCloseButton = nullptr;
};
ColourPanelLayout BuildColourPanel(engine::Scene& s, engine::Transform* canvas);

struct ComputerScreenLayout;
void WireComputer(const ComputerDeskLayout& desk, const ComputerPanelLayout& panel, const ColourPanelLayout& colour,
                  const ComputerScreenLayout& screen, const PrefabSet& prefabs, ToviController* controller, ToviUI* ui);

}  // namespace game
