#pragma once
// The computer's screen inside the HUD's computer panel: the catalogue with its category tabs and
// product cards, the basket, the delivery list with live timers and skip prices, the licence and
// expansion pages, the bank page and the colour editor. BuildComputerScreen makes the objects;
// WireComputerScreen puts the ordering components on them and connects their buttons.
#include <array>
#include <vector>

#include "engine/core/Scene.h"

class ToviController;

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct ComputerPanelLayout;
struct ColourPanelLayout;
struct PrefabSet;

// One row of a purchase list (a licence, an expansion or the colour).
struct OfferRowLayout {
  engine::GameObject* row = nullptr;
  engine::Text* level = nullptr;
  engine::Text* price = nullptr;
  engine::Button* buy = nullptr;
  engine::GameObject* owned = nullptr;
};

struct ComputerScreenLayout {
  // Catalogue: one button, highlight and scroll view per tab; each view's content starts with the
  // card template.
  engine::GameObject* catalogue = nullptr;
  std::vector<engine::Button*> categoryButtons;
  std::vector<engine::GameObject*> categoryHighlights;
  std::vector<engine::ScrollRect*> tabViews;
  std::vector<engine::Transform*> tabContents;
  engine::GameObject* lockPanel = nullptr;
  // Basket: the template row (child 0 name, child 1 cost), the total and its buttons.
  engine::GameObject* basket = nullptr;
  engine::GameObject* basketRow = nullptr;
  engine::Text* basketTotal = nullptr;
  engine::Button* clearButton = nullptr;
  engine::Button* orderButton = nullptr;  // child 1 is its hint marker
  // Deliveries: the rows of timers and of energy prices, their templates, the two skips.
  engine::GameObject* deliveries = nullptr;
  engine::Transform* timerList = nullptr;
  engine::Transform* energyList = nullptr;
  engine::GameObject* timerRow = nullptr;   // child "Name", child "Time"
  engine::GameObject* energyRow = nullptr;  // child "Value"
  engine::Button* skipByEnergy = nullptr;
  engine::Button* skipByAd = nullptr;
  // Refusal toasts.
  engine::GameObject* notEnoughMoneyShopToast = nullptr;
  engine::GameObject* notEnoughMoneyToast = nullptr;
  engine::GameObject* levelReachToast = nullptr;
  // Customisation page: expansions (tab 0) and licences (tab 1).
  engine::Button* expansionsTab = nullptr;
  engine::Button* licencesTab = nullptr;
  std::array<engine::GameObject*, 2> customHighlights{};
  engine::GameObject* alertLicense = nullptr;
  engine::GameObject* expansionsPage = nullptr;
  engine::GameObject* licencesPage = nullptr;
  OfferRowLayout colourOffer;
  std::vector<OfferRowLayout> expansionOffers;  // expansion 1, 2, ...
  std::vector<OfferRowLayout> licenceOffers;    // licence 0, 1, ...
  // The right-hand switches: highlights of shop, customisation and bank, the bank switch itself.
  std::array<engine::GameObject*, 3> pageHighlights{};
  engine::Button* bankButton = nullptr;
  engine::GameObject* alertCustomization = nullptr;
  engine::Button* rewardButton = nullptr;  // bank page: a rewarded advertisement for cash
  // Colour editor.
  std::array<engine::Slider*, 3> colourSliders{};
  engine::Image* colourSwatch = nullptr;
  engine::Button* colourDone = nullptr;
};

// Builds the screen into the computer and colour panels; the catalogue, licences and expansions
// come from the loaded content.
ComputerScreenLayout BuildComputerScreen(engine::Scene& scene, const ComputerPanelLayout& panel,
                                         const ColourPanelLayout& colour);
// Adds the computer's components (the controller with its tabs, the order, licence and expansion
// managers, the colour editor) and connects the screen's buttons.
void WireComputerScreen(const ComputerScreenLayout& screen, const ComputerPanelLayout& panel,
                        const ColourPanelLayout& colour, const PrefabSet& prefabs, ToviController* controller);

}  // namespace game
