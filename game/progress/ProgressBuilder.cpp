#include "game/progress/ProgressBuilder.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/progress/TutorialManager.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/SceneLook.h"

namespace game {

using engine::GameObject;
using engine::Scene;
using engine::Text;
using engine::Transform;
using engine::UiTextAlign;
using namespace uikit;

void BuildTutorialButton(Scene& s, Transform* hud, ProgressHudLayout& out) {
  out.TutorialBtn =
      RoundButton(s, "TutorialBtn", hud, kTopRight, {-28, -258}, 90, Colours().blue, Look().Caption("TutorialBtn"), 48);
}

void BuildObjectiveCards(Scene& s, Transform* hud, ProgressHudLayout& h) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  const std::vector<std::string>& titles = look.List("objectiveTitles");
  const std::vector<std::string>& goals = look.List("objectiveGoals");  // empty: no counter
  h.notificationCanvas = Node(s, "notificationCanvas", hud);
  Rect(h.notificationCanvas)->Place(kLeft, {28, 60}, {440, 190});
  for (std::size_t i = 0; i < kObjectiveNames.size(); ++i) {
    GameObject* card = Panel(s, std::string(kObjectiveNames[i]), h.notificationCanvas->transform(), kCenter, {0, 0},
                             {440, 190}, c.panel, 28);
    Panel(s, "Stripe", card->transform(), kLeft, {0, 0}, {16, 190}, c.green, 8);
    Text* head = Label(s, "Heading", card->transform(), look.Text("objectiveHeading"), 28, c.inkSoft,
                       UiTextAlign::UpperLeft, true);
    Rect(head->gameObject())->Stretch({40, 0}, {20, 18});
    Text* title = Label(s, "Title", card->transform(), titles[i], 40, c.ink, UiTextAlign::MiddleLeft, true);
    Rect(title->gameObject())->Stretch({40, 40}, {20, 40});
    if (!goals[i].empty()) {
      Text* count = Label(s, "Count", card->transform(), "0", 40, c.greenDark, UiTextAlign::LowerLeft, true);
      Rect(count->gameObject())->Stretch({40, 18}, {300, 0});
      Text* goal = Label(s, "Goal", card->transform(), goals[i], 40, c.inkSoft, UiTextAlign::LowerLeft, true);
      Rect(goal->gameObject())->Stretch({150, 18}, {20, 0});
      switch (i) {
        case 0:
          h.objectiveCheckouts4Text = count;
          break;
        case 2:
          h.objectiveCheckouts8Text = count;
          break;
        case 4:
          h.objectiveCheckouts12Text = count;
          break;
        case 6:
          h.objectiveCheckouts15Text = count;
          break;
        default:
          h.objectiveCheckoutsGenericText = count;
          h.objectiveCheckoutsGenericTotalText = goal;
      }
    }
    card->SetActive(false);
    h.objectiveScreens[i] = card;
  }
  h.notificationCanvas->SetActive(false);
}

void BuildDayEndButton(Scene& s, Transform* hud, ProgressHudLayout& out) {
  out.dayEnd = PillButton(s, "dayEnd", hud, kTop, {0, -270}, {420, 100}, Colours().orange, Look().Text("dayEndButton"));
  out.dayEnd->gameObject()->SetActive(false);
}

void BuildTutorialBoards(Scene& s, Transform* canvas, ProgressHudLayout& out) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  const std::vector<std::string>& titles = look.List("tutorialBoardTitles");
  const std::vector<std::string>& lines = look.List("tutorialBoardLines");
  for (std::size_t i = 0; i < 2; ++i) {
    GameObject* board = nullptr;
    GameObject* card = ModalScreen(s, "PanelTutorial" + std::to_string(i), canvas, {1000, 520},
                                   i == 0 ? c.blue : c.green, titles[i], &board);
    CardLine(s, card->transform(), "Line1", lines[i], -200, 36, c.ink);
    board->SetActive(false);
    (i == 0 ? out.PanelTutorial0 : out.PanelTutorial1) = board;
  }
}

void BuildProgress(Scene&) { GameObject::Create("TutorialManager")->AddComponent<TutorialManager>(); }

void WireProgress(const ProgressHudLayout& hud, ToviController* controller, ToviUI* ui) {
  ui->dayEnd = hud.dayEnd;
  controller->notificationCanvas = hud.notificationCanvas;
  controller->objectiveCheckouts4Text = hud.objectiveCheckouts4Text;
  controller->objectiveCheckouts8Text = hud.objectiveCheckouts8Text;
  controller->objectiveCheckouts12Text = hud.objectiveCheckouts12Text;
  controller->objectiveCheckouts15Text = hud.objectiveCheckouts15Text;
  controller->objectiveCheckoutsGenericText = hud.objectiveCheckoutsGenericText;
  controller->objectiveCheckoutsGenericTotalText = hud.objectiveCheckoutsGenericTotalText;
}

}  // namespace game
