#pragma once
// The progress part of the play scene: the tutorial button, the objective cards on the left
// (shown from the fast-delivery tutorial step on), the tutorial's hint cards with their pointers,
// the day-end button and the next-day button, the two first-day tutorial boards, the managers of
// the clock, the objectives and the tutorial, and their wiring to the controller.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "game/progress/TutorialState.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class DayLedger;
class EndDayScript;
class ObjectiveManager;
class TimeManager;
class ToviController;
class ToviUI;
class TutorialManager;

namespace game {

class HintTargets;
class NamedButtons;
struct TutorialHint;

// The ten objective screens, in objective order (names as the objectives are called).
inline constexpr std::array<std::string_view, 10> kObjectiveNames = {
    "Perform4CheckOuts",  "Buy2Products",           "Perform8CheckOuts",  "PurchaseNewProductLicense",
    "Perform12CheckOuts", "PurchaseNewShelf",       "Perform15CheckOuts", "PurchaseNewExpansion",
    "BuyMoreProducts",    "PerformGenericCheckOuts"};

struct HintCard {
  const TutorialHint* hint = nullptr;  // its content (progress.json)
  engine::GameObject* card = nullptr;  // title as child "Title", instruction as child "Text"
};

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
  engine::Button* tutorialBoardClose = nullptr;  // on PanelTutorial1
  // Hint cards: under the full-screen panels (over the walking view, so they stay in sight at the
  // counter), or over them for a hint about a panel.
  engine::GameObject* tutorialHints = nullptr;
  engine::GameObject* tutorialHintsOverPanels = nullptr;
  std::vector<HintCard> hintCards;  // in the order of progress.json
};

// What the tutorial's hints mark and point at, from the other features.
struct TutorialTargets {
  engine::GameObject* walkingView = nullptr;
  const NamedButtons* buttons = nullptr;  // the buttons a hint card marks, by name
  const HintTargets* hints = nullptr;
};

struct ProgressLayout {
  TimeManager* clock = nullptr;
  EndDayScript* endDay = nullptr;
  DayLedger* ledger = nullptr;
  ObjectiveManager* objectives = nullptr;
  TutorialManager* tutorial = nullptr;
};

void BuildTutorialButton(engine::Scene& s, engine::Transform* hud, ProgressHudLayout& out);
void BuildObjectiveCards(engine::Scene& s, engine::Transform* hud, ProgressHudLayout& out);
void BuildDayEndButton(engine::Scene& s, engine::Transform* hud, ProgressHudLayout& out);
// The layer of the hint cards that sit under the panels; into the canvas after the walking view.
void BuildTutorialHintLayer(engine::Scene& s, engine::Transform* canvas, ProgressHudLayout& out);
// A short board, then the one that stays until dismissed; into the canvas.
void BuildTutorialBoards(engine::Scene& s, engine::Transform* canvas, ProgressHudLayout& out);
// The hint cards from progress.json (and the layer over the panels); into the canvas after the panels.
void BuildTutorialHints(engine::Scene& s, engine::Transform* canvas, ProgressHudLayout& out);

// The clock, the end of the day, the objective chain and the tutorial manager.
ProgressLayout BuildProgress(engine::Scene& s);
// The managers get their screens, hints and pointers; the objective counters and day-end button
// go to the hub.
// The clock closes `entranceDoor` at the day's end.
void WireProgress(const ProgressHudLayout& hud, const TutorialTargets& targets, const ProgressLayout& progress,
                  engine::GameObject* entranceDoor, ToviController* controller, ToviUI* ui);
// The register's evening panel gets the button that ends the day and starts the next one.
void WireDayEnd(const ProgressLayout& progress, engine::GameObject* endDayPanel);

}  // namespace game
