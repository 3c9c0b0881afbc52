#pragma once
// The progress part of the play scene: the tutorial button, the objective cards on the left
// (shown from the fast-delivery tutorial step on), the day-end button, the two first-day tutorial
// boards, the tutorial manager, and their wiring to the controller.
#include <array>
#include <string_view>

#include "engine/core/Scene.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class ToviController;
class ToviUI;

namespace game {

// The ten objective screens, in objective order (names as the objectives are called).
inline constexpr std::array<std::string_view, 10> kObjectiveNames = {
    "Perform4CheckOuts",  "Buy2Products",           "Perform8CheckOuts",  "PurchaseNewProductLicense",
    "Perform12CheckOuts", "PurchaseNewShelf",       "Perform15CheckOuts", "PurchaseNewExpansion",
    "BuyMoreProducts",    "PerformGenericCheckOuts"};

struct ProgressHudLayout {
  engine::Button* TutorialBtn = nullptr;
  engine::GameObject* notificationCanvas = nullptr;
  std::array<engine::GameObject*, 10> objectiveScreens{};  // as kObjectiveNames
  engine::Text* objectiveCheckouts4Text = nullptr;
  engine::Text* objectiveCheckouts8Text = nullptr;
  engine::Text* objectiveCheckouts12Text = nullptr;
  engine::Text* objectiveCheckouts15Text = nullptr;
  engine::Text* objectiveCheckoutsGenericText = nullptr;
  engine::Text* objectiveCheckoutsGenericTotalText = nullptr;
  engine::Button* dayEnd = nullptr;  // ends the day once the shop has closed
  engine::GameObject* PanelTutorial0 = nullptr;
  engine::GameObject* PanelTutorial1 = nullptr;
};

void BuildTutorialButton(engine::Scene& s, engine::Transform* hud, ProgressHudLayout& out);
void BuildObjectiveCards(engine::Scene& s, engine::Transform* hud, ProgressHudLayout& out);
void BuildDayEndButton(engine::Scene& s, engine::Transform* hud, ProgressHudLayout& out);
// A short board, then the one that stays until dismissed; into the canvas.
void BuildTutorialBoards(engine::Scene& s, engine::Transform* canvas, ProgressHudLayout& out);

// The tutorial manager, and the objective counters and day-end button on the hub.
void BuildProgress(engine::Scene& s);
void WireProgress(const ProgressHudLayout& hud, ToviController* controller, ToviUI* ui);

}  // namespace game
