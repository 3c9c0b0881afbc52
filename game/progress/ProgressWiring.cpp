/*
 * Builds the progress objects of the play scene and connects them to the HUD, the shop and the
 * controller. BuildProgress creates the clock with the end-of-day panel, then the objective
 * manager, the help boards and last the tutorial manager with one hint card per entry of the
 * loaded content. The helpers above it make the cards and the panel and turn the content's button
 * and target names into objects. Click handlers and target functions hold Refs and test them when
 * they run, since they may be called long after the build. ProgressContent::Load has to succeed
 * before the build, otherwise the clock keeps its default length and no hint cards are made.
 */
#include "game/progress/ProgressWiring.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/player/ToviReference.h"
#include "game/progress/EndDayScript.h"
#include "game/progress/HintPointer.h"
#include "game/progress/ObjectiveManager.h"
#include "game/progress/OnEnableCheckOuts.h"
#include "game/progress/ProgressContent.h"
#include "game/progress/TimeManager.h"
#include "game/progress/TutorialManager.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/ShopBuilder.h"
#include "game/stock/ToviBox.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec2;
using glm::vec4;
using namespace uikit;

// The hint marker of a HUD button: its "Hint" child, made like the others when it has none.
GameObject* MarkerOf(engine::Scene& s, engine::Button* b) {
  if (!b) return nullptr;
  // Reusing an existing child keeps two hints that name the same button from stacking two markers
  // on it.
  if (Transform* hint = b->transform()->Find("Hint")) return hint->gameObject();
  GameObject* h = Node(s, "Hint", b->transform());
  Rect(h)->Place({0.5f, 1.f}, {0, 84}, {72, 92});
  Fill(h, kYellow)->sprite = "marker";
  h->SetActive(false);
  return h;
}

// Turns a button name from the content into its marker; null means the hint has none. The
// computer's cross uses a marker only if it already has one, while the other buttons get one made
// on demand.
GameObject* MarkerOf(engine::Scene& s, const HudLayout& hud, const std::string& button) {
  if (button.empty()) return nullptr;
  if (button == "computerCross") {
    if (!hud.computerCrossBtn) return nullptr;
    Transform* hint = hud.computerCrossBtn->transform()->Find("Hint");
    return hint ? hint->gameObject() : nullptr;
  }
  if (button == "dayEnd") return MarkerOf(s, hud.dayEnd);
  return MarkerOf(s, hud.LinkerButton(button));
}

// Returns a function instead of an object because boxes and shelves can appear after the scene is
// built; each call looks for the one that fits at that moment.
std::function<GameObject*()> TargetOf(const std::string& kind, const ShopLayout& shop, ToviController* controller) {
  const Ref<ToviController> c(controller);
  // For objects known at build time: the choice is made once, and the function hands back that
  // same reference.
  auto fixed = [](GameObject* g) {
    const Ref<GameObject> r(g);
    return std::function<GameObject*()>([r] { return r.get(); });
  };
  if (kind == "box")
    return [c]() -> GameObject* {
      // The box the controller refers to comes first; otherwise a box found in the scene serves,
      // and null is returned when there is none.
      if (c && c->spawnBoxRef) return c->spawnBoxRef.get();
      ToviBox* box = GameObject::FindObjectOfType<ToviBox>();
      return box ? box->gameObject() : nullptr;
    };
  if (kind == "shelf")
    return [c]() -> GameObject* {
      if (c && c->shelfTutorial) return c->shelfTutorial.get();
      ToviReference* shelf = GameObject::FindObjectOfType<ToviReference>();
      return shelf ? shelf->gameObject() : nullptr;
    };
  if (kind == "bin") return fixed(shop.BoxDestroyer);
  if (kind == "door") return fixed(shop.entranceDoor);
  if (kind == "counter") return fixed(shop.cashCounter);
  if (kind == "computer") return fixed(shop.InteractComputer);
  // The first small box is picked during the build, so later changes to the list do not move this
  // target.
  if (kind == "delivery") return fixed(shop.ListSmallBox.empty() ? nullptr : shop.ListSmallBox[0]->gameObject());
  // An empty function for a hint without a target. Calling an empty std::function throws, so the
  // user of `target` has to test it first.
  return {};
}

// One hint card under the money and energy read-outs: a title and a short instruction.
GameObject* HintCard(engine::Scene& s, Transform* parent, const TutorialHint& hint) {
  // Between the energy read-out and the objective cards (left middle).
  GameObject* card = Panel(s, "Tutorial" + std::string(TutorialStateName(hint.step)), parent, {0, 1}, {28, -222},
                           {700, 156}, kPanelSolid, 28);
  Panel(s, "Stripe", card->transform(), {0, 0.5f}, {0, 0}, {16, 156}, kYellow, 8);
  engine::Text* title = Label(s, "Title", card->transform(), hint.title, 34, kInk, UiTextAlign::UpperLeft, true);
  Rect(title->gameObject())->Stretch({40, 100}, {20, 12});
  engine::Text* text = Label(s, "Text", card->transform(), hint.text, 30, kInkSoft, UiTextAlign::UpperLeft, false);
  text->wrap = true;
  Rect(text->gameObject())->Stretch({40, 8}, {24, 60});
  // Cards start hidden; TutorialManager turns on the one whose step is open.
  card->SetActive(false);
  return card;
}

// The evening's panel: the day's figures (child 0 of the card, figures as its children 1 to 3)
// and the button into the next day.
GameObject* DayEndPanel(engine::Scene& s, Transform* canvas, engine::Button** next) {
  GameObject* panel = Node(s, "EndDayPanel", canvas);
  Rect(panel)->Stretch();
  Fill(panel, vec4(0.05f, 0.07f, 0.12f, 0.6f), 0, true);
  GameObject* card = Panel(s, "Card", panel->transform(), {0.5f, 0.5f}, {0, 0}, {900, 640}, kPanelSolid, 36);
  // Must be made before the captions and the header, because the figures are looked up as child 0
  // of the card.
  GameObject* figures = Node(s, "Figures", card->transform());
  Rect(figures)->Stretch({380, 170}, {60, 130});
  GameObject* captions = Node(s, "Captions", card->transform());
  Rect(captions)->Stretch({60, 170}, {420, 130});
  GameObject* head = Panel(s, "Header", card->transform(), {0.5f, 1}, {0, 0}, {900, 120}, kOrange, 36);
  Label(s, "Title", head->transform(), "THE DAY IS OVER", 54, kWhite, UiTextAlign::MiddleCenter, true);
  // An empty, hidden label that takes child 0 of the figures, so that profit, purchases and sales
  // land on children 1, 2 and 3. Removing it would shift each sum by one.
  Label(s, "Heading", figures->transform(), "", 10, kInk)->gameObject()->SetActive(false);
  const char* names[3] = {"Profit", "Purchases", "Sales"};
  const char* words[3] = {"PROFIT", "SPENT ON STOCK", "SALES"};
  for (int i = 0; i < 3; ++i) {
    engine::Text* value = Label(s, names[i], figures->transform(), "$0.00", 48, i == 0 ? kGreenDark : kInk,
                                UiTextAlign::MiddleRight, true);
    // Rows are 100 units apart: offsets 0, -100 and -200 for the three sums. The caption below
    // uses the same offset, which keeps each word level with its value.
    Rect(value->gameObject())->Place({0.5f, 1}, {0, -100.f * i}, {460, 90});
    engine::Text* word =
        Label(s, names[i], captions->transform(), words[i], 40, kInkSoft, UiTextAlign::MiddleLeft, true);
    Rect(word->gameObject())->Place({0.5f, 1}, {0, -100.f * i}, {420, 90});
  }
  *next = PillButton(s, "NextDay", card->transform(), {0.5f, 0}, {0, 40}, {520, 120}, kGreen, "START THE NEXT DAY");
  // Hidden until the end of the day; the caller stores it in EndDayScript.
  panel->SetActive(false);
  return panel;
}

}  // namespace

void BuildProgress(engine::Scene& s, const HudLayout& hud, const ShopLayout& shop, const PrefabSet& prefabs,
                   ToviController* controller) {
  const ProgressContent* content = ProgressContent::instance();

  GameObject* day = GameObject::Create("TimeManager");
  auto* clock = day->AddComponent<TimeManager>();
  clock->door = shop.entranceDoor;
  clock->_toviController = controller;
  // Without content the clock keeps the 720 seconds set in its class.
  if (content) clock->shopOpenDuration = content->shopOpenDuration;
  auto* endDay = day->AddComponent<EndDayScript>();
  const Ref<EndDayScript> e(endDay);
  if (hud.canvas) {
    engine::Button* next = nullptr;
    endDay->endDayPanel = DayEndPanel(s, hud.canvas->transform(), &next);
    // Captures the Ref and not the raw pointer, so a click after the script is gone does nothing.
    next->onClick.AddListener([e] {
      if (e) e->DayEndBtnPressed();
    });
  }
  if (hud.dayEnd) {
    endDay->dayEndButton = hud.dayEnd->gameObject();
    // The register's end-of-day step fills in the day's sums; until it does, they read $0.00.
    hud.dayEnd->onClick.AddListener([e] {
      if (e) e->ShowDayEndPanel(0.f, 0.f, 0.f);
    });
  }

  auto* objectives = GameObject::Create("ObjectiveManager")->AddComponent<ObjectiveManager>();
  // The index is cast straight to the state, so the HUD's screens must stand in the order of the
  // ObjectiveState values: entry 0 belongs to the state with value 0, and so on.
  for (std::size_t i = 0; i < hud.objectiveScreens.size(); ++i)
    objectives->objectiveData.push_back({static_cast<ObjectiveState>(i), hud.objectiveScreens[i]});
  if (GameObject* generic = hud.objectiveScreens[static_cast<int>(ObjectiveState::PerformGenericCheckOuts)])
    generic->AddComponent<OnEnableCheckOuts>();

  // The help button: the how-to-play board for 2 s, then the first day's board until closed.
  if (ToviUI* ui = controller ? controller->gameObject()->GetComponent<ToviUI>() : nullptr) {
    ui->PanelTutorial0 = hud.PanelTutorial0;
    ui->PanelTutorial1 = hud.PanelTutorial1;
    const Ref<ToviUI> u(ui);
    if (hud.TutorialBtn)
      hud.TutorialBtn->onClick.AddListener([u] {
        if (u) u->SetTutorialFirstTime(1);
      });
    // The close button goes into the board's first child, so a board without children gets no
    // button.
    if (hud.PanelTutorial1 && hud.PanelTutorial1->transform()->childCount() > 0) {
      const Ref<GameObject> board(hud.PanelTutorial1);
      PillButton(s, "CloseTutorial", hud.PanelTutorial1->transform()->GetChild(0), {0.5f, 0}, {0, 40}, {360, 110},
                 kGreen, "GOT IT")
          ->onClick.AddListener([board] {
            if (board) board->SetActive(false);
          });
    }
  }

  // Created even when there is no content: ShowTutorial then finds no card and just records the
  // step asked for.
  auto* tutorial = GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
  tutorial->notificationPanel = hud.notificationCanvas;
  tutorial->gamePlayCanvas = hud.hudRoot;
  if (!hud.canvas || !content) return;
  // Over the walking view (so a hint stays in sight at the counter, where the walking controls
  // hide) and under the full-screen panels.
  GameObject* hints = Node(s, "TutorialHints", hud.canvas->transform());
  Rect(hints)->Stretch();
  // With the HUD root at sibling index 2 the hints move to index 3, directly after it and before
  // the siblings that followed it.
  if (hud.hudRoot) hints->transform()->SetSiblingIndex(hud.hudRoot->transform()->GetSiblingIndex() + 1);
  tutorial->tutorialPanel = hints;
  // Hints about a full-screen panel (ordering on the computer) sit over the panels.
  GameObject* over = Node(s, "TutorialHintsOverPanels", hud.canvas->transform());
  Rect(over)->Stretch();
  // Cards are added in the order of the content's list, and the start check shows the first open
  // one. Load checks that each step is present but not its position, so the order in progress.json
  // matters.
  for (const TutorialHint& hint : content->tutorial) {
    GameObject* card = HintCard(s, (hint.overPanels ? over : hints)->transform(), hint);
    auto* pointer = card->AddComponent<HintPointer>();
    pointer->buttonMarker = MarkerOf(s, hud, hint.button);
    pointer->arrowTemplate = prefabs.waypointIndicator;
    // Stores the function, not its result, so the target is resolved when the pointer asks for it.
    pointer->target = TargetOf(hint.target, shop, controller);
    tutorial->tutorialData.push_back({hint.step, card});
  }
}

}  // namespace game
