/*
 * Builds the objective cards, tutorial boards, hint cards, day-end controls and evening report
 * from UI primitives, then connects them to the managers that drive them. The HUD and canvas
 * builders fill one shared ProgressHudLayout, BuildProgress creates the managers, and WireProgress
 * joins the two, so it has to run after both. WireDayEnd works on a panel passed in and needs only
 * the EndDayScript from ProgressLayout. Cards and boards are created hidden, and are shown later
 * through the pointers handed over here.
 */
#include "game/progress/ProgressBuilder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/render/Outline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hub/ToviController.h"
#include "game/hub/ToviUI.h"
#include "game/kit/PlayContext.h"
#include "game/kit/SceneKit.h"
#include "game/kit/SceneLook.h"
#include "game/progress/DayLedger.h"
#include "game/progress/DayReportView.h"
#include "game/progress/Door.h"
#include "game/progress/EndDayScript.h"
#include "game/progress/HintPointer.h"
#include "game/progress/ObjectiveManager.h"
#include "game/progress/OnEnableCheckOuts.h"
#include "game/progress/ProgressContent.h"
#include "game/progress/TimeManager.h"
#include "game/progress/TutorialManager.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Text;
using engine::Transform;
using engine::UiTextAlign;
using namespace uikit;

// Only the button is made here. Its click handler is added in WireProgress, because it needs the
// ToviUI.
void BuildTutorialButton(Scene& s, Transform* hud, ProgressHudLayout& out) {
  out.TutorialBtn =
      RoundButton(s, "TutorialBtn", hud, kTopRight, {-28, -258}, 90, Colours().blue, Look().Caption("TutorialBtn"), 48);
}

void BuildObjectiveCards(Scene& s, Transform* hud, ProgressHudLayout& h) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  // Both lists are indexed by objective number, so each needs an entry for every name in
  // kObjectiveNames, with an empty string where a goal has no counter.
  const std::vector<std::string>& titles = look.List("objectiveTitles");
  const std::vector<std::string>& goals = look.List("objectiveGoals");  // empty: no counter
  h.notificationCanvas = Node(s, "notificationCanvas", hud);
  // Below the tutorial hint card, above the stick.
  Rect(h.notificationCanvas)->Place(kLeft, {28, 15}, {440, 190});
  // The index i is the objective's place in the chain. The same i picks the title, the goal and
  // the slot in objectiveScreens, and WireProgress later casts it to ObjectiveState, so the order
  // of kObjectiveNames must match that enum.
  for (std::size_t i = 0; i < kObjectiveNames.size(); ++i) {
    GameObject* card = Panel(s, std::string(kObjectiveNames[i]), h.notificationCanvas->transform(), kCenter, {0, 0},
                             {440, 190}, c.panel, 28);
    Panel(s, "Stripe", card->transform(), kLeft, {0, 0}, {16, 190}, c.green, 8);
    Text* head = Label(s, "Heading", card->transform(), look.Text("objectiveHeading"), 28, c.inkSoft,
                       UiTextAlign::UpperLeft, true);
    Rect(head->gameObject())->Stretch({40, 0}, {20, 18});
    Text* title = Label(s, "Title", card->transform(), titles[i], 36, c.ink, UiTextAlign::MiddleLeft, true);
    title->wrap = true;  // a long goal takes two lines
    Rect(title->gameObject())->Stretch({40, 40}, {20, 40});
    if (!goals[i].empty()) {
      Text* count = Label(s, "Count", card->transform(), "0", 40, c.greenDark, UiTextAlign::LowerLeft, true);
      // Count and goal share the bottom line of the 440-wide card: insets of 40 and 300 leave the
      // count the strip from 40 to 140, and the goal starts at 150.
      Rect(count->gameObject())->Stretch({40, 18}, {300, 0});
      Text* goal = Label(s, "Goal", card->transform(), goals[i], 40, c.inkSoft, UiTextAlign::LowerLeft, true);
      Rect(goal->gameObject())->Stretch({150, 18}, {20, 0});
      // The cases are chain positions: 0, 2, 4 and 6 are the objectives of 4, 8, 12 and 15
      // checkouts.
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
        // Takes any other card that has a goal. That should be the repeating objective at 9 alone,
        // since a second match would overwrite both pointers. Its goal text is kept as well
        // because that target changes, while the other four are fixed.
        default:
          h.objectiveCheckoutsGenericText = count;
          h.objectiveCheckoutsGenericTotalText = goal;
      }
    }
    // Each card starts hidden, so ObjectiveManager can bring up one at a time.
    card->SetActive(false);
    h.objectiveScreens[i] = card;
  }
  // The parent is hidden as well, so a card that is switched on stays out of sight until the
  // canvas itself is activated.
  h.notificationCanvas->SetActive(false);
}

// The button starts hidden. WireProgress gives the button to ToviUI and its game object to
// EndDayScript.
void BuildDayEndButton(Scene& s, Transform* hud, ProgressHudLayout& out) {
  out.dayEnd = PillButton(s, "dayEnd", hud, kTop, {0, -270}, {420, 100}, Colours().orange, Look().Text("dayEndButton"));
  out.dayEnd->gameObject()->SetActive(false);
}

void BuildTutorialBoards(Scene& s, Transform* canvas, ProgressHudLayout& out) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  // Titles and lines are read at 0 and 1, so both lists need at least two entries.
  const std::vector<std::string>& titles = look.List("tutorialBoardTitles");
  const std::vector<std::string>& lines = look.List("tutorialBoardLines");
  for (std::size_t i = 0; i < 2; ++i) {
    GameObject* board = nullptr;
    // ModalScreen returns the inner card that takes the content and writes the whole screen to
    // board. The screen is what gets hidden and stored, so the card goes with it.
    GameObject* card = ModalScreen(s, "PanelTutorial" + std::to_string(i), canvas, {1000, 520},
                                   i == 0 ? c.blue : c.green, titles[i], &board);
    Text* line = CardLine(s, card->transform(), "Line1", lines[i], -180, 36, c.ink);
    line->wrap = true;
    // Room for two wrapped lines of size 36 at 1.3 line spacing: 2 * 36 * 1.3 = 93.6.
    Rect(line->gameObject())->sizeDelta.y = 2 * 36 * 1.3f;
    // Only the second board has a close button, as it is the one that stays until the player
    // dismisses it.
    if (i == 1)
      out.tutorialBoardClose = PillButton(s, "CloseTutorial", card->transform(), kBottom, {0, 40}, {360, 110}, c.green,
                                          look.Text("tutorialBoardClose"));
    board->SetActive(false);
    (i == 0 ? out.PanelTutorial0 : out.PanelTutorial1) = board;
  }
}

// Kept apart from BuildTutorialHints so the caller can insert this layer into the canvas before
// the full-screen panels, while the cards themselves are made after them.
void BuildTutorialHintLayer(Scene& s, Transform* canvas, ProgressHudLayout& out) {
  out.tutorialHints = Node(s, "TutorialHints", canvas);
  Rect(out.tutorialHints)->Stretch();
}

namespace {

// One hint card between the energy read-out and the objective cards: a title and a short
// instruction. A card over the full-screen panels sits low instead, over the computer's locked
// goods, where it hides neither the catalogue's tabs nor its first products, and right of the
// stick for when the player has closed the computer before doing what it asks.
GameObject* HintCardObject(Scene& s, Transform* parent, const TutorialHint& hint) {
  const Palette& c = Colours();
  // overPanels decides the card's corner and offset here, and its parent layer in
  // BuildTutorialHints. The two must agree, or a low card would end up beneath the panel it
  // explains.
  const bool low = hint.overPanels;
  GameObject* card = Panel(s, "Tutorial" + std::string(TutorialStateName(hint.step)), parent,
                           low ? kBottomLeft : kTopLeft, low ? glm::vec2(540, 28) : glm::vec2(28, -222), {520, 208},
                           c.panelSolid, 28);
  Panel(s, "Stripe", card->transform(), kLeft, {0, 0}, {16, 208}, c.yellow, 8);
  // Narrow enough to stay clear of the notices under the clock.
  Text* title = Label(s, "Title", card->transform(), hint.title, 30, c.ink, UiTextAlign::UpperLeft, true);
  // The title's box ends 108 above the card's bottom and the instruction's starts 50 below its
  // top, so the boxes overlap. The texts stay apart only while the title fits on one line.
  Rect(title->gameObject())->Stretch({36, 108}, {16, 10});
  // Dark on the light card: the instruction is what the player reads most.
  Text* text = Label(s, "Text", card->transform(), hint.text, 25, c.ink, UiTextAlign::UpperLeft, false);
  text->wrap = true;
  Rect(text->gameObject())->Stretch({36, 6}, {18, 50});
  card->SetActive(false);
  return card;
}

}  // namespace

void BuildTutorialHints(Scene& s, Transform* canvas, ProgressHudLayout& out) {
  // Without content no hint cards are made, hintCards stays empty, and WireProgress then registers
  // no tutorial steps.
  const ProgressContent* content = ProgressContent::instance();
  if (!content) return;
  // Covers a caller that did not place the lower layer beforehand. In that case it lands at this
  // point of the canvas, after whatever is already there.
  if (!out.tutorialHints) BuildTutorialHintLayer(s, canvas, out);
  out.tutorialHintsOverPanels = Node(s, "TutorialHintsOverPanels", canvas);
  Rect(out.tutorialHintsOverPanels)->Stretch();
  for (const TutorialHint& hint : content->tutorial) {
    GameObject* parent = hint.overPanels ? out.tutorialHintsOverPanels : out.tutorialHints;
    // The layout keeps a pointer into content->tutorial, not a copy. That list must not be changed
    // or reallocated before WireProgress has read the button, target and step of each hint.
    out.hintCards.push_back({&hint, HintCardObject(s, parent->transform(), hint)});
  }
}

ProgressLayout BuildProgress(Scene&) {
  ProgressLayout p;
  // The clock and the end-of-day script share one game object; the other managers each get their
  // own.
  GameObject* day = GameObject::Create("TimeManager");
  p.clock = day->AddComponent<TimeManager>();
  // Without loaded content the clock keeps the opening duration it was created with.
  if (const ProgressContent* content = ProgressContent::instance())
    p.clock->shopOpenDuration = content->shopOpenDuration;
  p.endDay = day->AddComponent<EndDayScript>();
  p.ledger = GameObject::Create("DayLedger")->AddComponent<DayLedger>();
  p.objectives = GameObject::Create("ObjectiveManager")->AddComponent<ObjectiveManager>();
  p.tutorial = GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
  return p;
}

namespace {

// The hint marker of a HUD button: its "Hint" child, made like the others when it has none.
GameObject* MarkerOf(Scene& s, engine::Button* b) {
  // A null button gives a null marker, so a name that matches no button leaves its hint without
  // one.
  if (!b) return nullptr;
  if (Transform* hint = b->transform()->Find("Hint")) return hint->gameObject();
  return HintMarker(s, b->transform(), {0, 0});
}

// Finds the marker for a button name in order of preference: one registered in the hint targets,
// then the day-end button, then the named buttons. An empty name means the hint marks no button
// and gives null.
GameObject* MarkerOf(Scene& s, const ProgressHudLayout& hud, const TutorialTargets& targets,
                     const std::string& button) {
  if (button.empty()) return nullptr;
  if (GameObject* own = targets.hints ? targets.hints->Marker(button) : nullptr) return own;
  // The day-end button is taken from this layout directly, so it is found even when no
  // NamedButtons were supplied.
  if (button == "dayEnd") return MarkerOf(s, hud.dayEnd);
  return MarkerOf(s, targets.buttons ? targets.buttons->Find(button) : nullptr);
}

}  // namespace

// Call once per built layout. It appends to objectiveData, tutorialData and the click listeners,
// so a second call would register everything twice. The controller, the UI and the managers in
// progress are used without a null check and must exist, while the tutorial button, the board's
// close button and the day-end button may be null.
void WireProgress(const ProgressHudLayout& hud, const TutorialTargets& targets, const ProgressLayout& progress,
                  GameObject* entranceDoor, ToviController* controller, ToviUI* ui) {
  ui->dayEnd = hud.dayEnd;
  ui->PanelTutorial0 = hud.PanelTutorial0;
  ui->PanelTutorial1 = hud.PanelTutorial1;
  controller->notificationCanvas = hud.notificationCanvas;
  // A counter stays null in the hub when its card had an empty goal, so users of these texts have
  // to check them.
  controller->objectiveCheckouts4Text = hud.objectiveCheckouts4Text;
  controller->objectiveCheckouts8Text = hud.objectiveCheckouts8Text;
  controller->objectiveCheckouts12Text = hud.objectiveCheckouts12Text;
  controller->objectiveCheckouts15Text = hud.objectiveCheckouts15Text;
  controller->objectiveCheckoutsGenericText = hud.objectiveCheckoutsGenericText;
  controller->objectiveCheckoutsGenericTotalText = hud.objectiveCheckoutsGenericTotalText;
  // A scene must be current by now, as missing hint markers are created in it further down.
  Scene& s = *Scene::Current();

  // The help button: the how-to-play board for 2 s, then the first day's board until closed.
  const Ref<ToviUI> u(ui);
  if (hud.TutorialBtn)
    hud.TutorialBtn->onClick.AddListener([u] {
      if (u) u->SetTutorialFirstTime(1);
    });
  if (hud.tutorialBoardClose) {
    // Closing only hides the board, so the help button can bring it up again.
    const Ref<GameObject> board(hud.PanelTutorial1);
    hud.tutorialBoardClose->onClick.AddListener([board] {
      if (board) board->SetActive(false);
    });
  }

  // The clock closes the entrance door at six: it swings shut, its next toggle opens the shop, and
  // its outline turns red.
  TimeManager* clock = progress.clock;
  clock->door = entranceDoor;
  clock->_toviController = controller;
  // The hook is a static member, so this assignment replaces an earlier one. It works only from
  // the door passed to it and captures nothing from this call.
  TimeManager::closeDoor = [](GameObject* door) {
    if (!door) return;
    Door* d = door->GetComponent<Door>();
    // A door without a Door component gets one here, because the closing swing runs as that
    // component's coroutine.
    if (!d) d = door->AddComponent<Door>();
    d->StartCoroutine(d->LoadingDoor(false));
    d->opened = true;
    if (auto* outline = door->GetComponent<engine::Outline>()) outline->color = glm::vec4(1.f, 0.f, 0.f, 1.f);
  };
  if (hud.dayEnd) progress.endDay->dayEndButton = hud.dayEnd->gameObject();

  ObjectiveManager* objectives = progress.objectives;
  // Position i becomes the state, so the card at 2 is registered as Perform8CheckOuts. The manager
  // looks for the first open objective in this order.
  for (std::size_t i = 0; i < hud.objectiveScreens.size(); ++i)
    objectives->objectiveData.push_back({static_cast<ObjectiveState>(i), hud.objectiveScreens[i]});
  // The card is still inactive and the hub already has its counter text, so the component first
  // refreshes the count when the card is shown.
  if (GameObject* generic = hud.objectiveScreens[static_cast<std::size_t>(ObjectiveState::PerformGenericCheckOuts)])
    generic->AddComponent<OnEnableCheckOuts>();

  TutorialManager* tutorial = progress.tutorial;
  tutorial->notificationPanel = hud.notificationCanvas;
  tutorial->gamePlayCanvas = targets.walkingView;
  tutorial->tutorialPanel = hud.tutorialHints;
  // Every hint card gets its own pointer component. The marker, arrow and target are each optional
  // and depend on what TutorialTargets supplies.
  for (const HintCard& h : hud.hintCards) {
    auto* pointer = h.card->AddComponent<HintPointer>();
    pointer->buttonMarker = MarkerOf(s, hud, targets, h.hint->button);
    pointer->arrowTemplate = targets.hints ? targets.hints->arrow : nullptr;
    // What it points at, looked up when the hint shows.
    if (targets.hints) pointer->target = targets.hints->Find(h.hint->target);
    // Steps are registered in the order the cards were built, which is the order of the content's
    // tutorial list.
    tutorial->tutorialData.push_back({h.hint->step, h.card});
  }
}

namespace {

// The hourly chart and the seven-day trend, in a column at the right of the panel's card.
DayReportView* BuildDayReport(Scene& s, Transform* card, const DayReportLook& d) {
  // The column starts 40 below the card's top and is 210 shorter than the card, so it ends 170
  // above the card's bottom.
  const glm::vec2 size(d.chartSize.x, d.panelSize.y - 210);
  GameObject* report = Node(s, "DayReport", card);
  Rect(report)->Place(kTopRight, {-40, -40}, size);
  auto* view = report->AddComponent<DayReportView>();
  view->profitColour = d.profitColour;
  view->lossColour = d.lossColour;
  view->todayColour = d.todayColour;
  view->dayLabel = d.dayLabel;
  const float scaleWidth = 80;
  // Draws a horizontal rule 2 units thick, with y measured from the plot's bottom. The last
  // argument multiplies the grid colour's own alpha: with a grid alpha of 0.2, the baselines,
  // which pass 3, come out at 0.6.
  auto line = [&](Transform* plot, const char* name, float y, float width, float alpha) {
    glm::vec4 colour = d.gridColour;
    colour.a *= alpha;
    Panel(s, name, plot, kBottomLeft, {0, y}, {width, 2}, colour);
  };

  // Today by the hour: a title with the legend, the scale at the left, two bars an hour.
  PlacedLabel(s, "ChartTitle", report->transform(), kTopLeft, {0, 0}, {size.x * 0.55f, 50}, d.chartTitle, d.titleSize,
              d.textColour, true, UiTextAlign::MiddleLeft);
  const std::pair<const std::string*, glm::vec4> legend[2] = {{&d.salesLegend, d.salesColour},
                                                              {&d.profitLegend, d.profitColour}};
  for (int i = 0; i < 2; ++i) {
    // Entries are laid out from the right edge, each a fifth of the width. At width 1000 the sales
    // label ends 200 from the right with its key ending at 380, and the profit label ends at 0
    // with its key at 180.
    const float x = -size.x * 0.2f * static_cast<float>(1 - i);
    Panel(s, i == 0 ? "SalesKey" : "ProfitKey", report->transform(), kTopRight, {x - size.x * 0.2f + 20, -14}, {22, 22},
          legend[i].second, 4);
    PlacedLabel(s, i == 0 ? "SalesLegend" : "ProfitLegend", report->transform(), kTopRight, {x, 0},
                {size.x * 0.2f - 26, 50}, *legend[i].first, d.labelSize, d.textColour, true, UiTextAlign::MiddleLeft);
  }
  const float plotWidth = size.x - scaleWidth;
  GameObject* plot = Node(s, "HourlyPlot", report->transform());
  Rect(plot)->Place(kTopLeft, {scaleWidth, -70}, {plotWidth, d.chartSize.y});
  view->chartHeight = d.chartSize.y;
  line(plot->transform(), "GridTop", d.chartSize.y, plotWidth, 1);
  line(plot->transform(), "GridHalf", d.chartSize.y / 2, plotWidth, 1);
  line(plot->transform(), "Baseline", 0, plotWidth, 3);
  // Scale labels run from top to bottom, each centred on its grid line. With a chart height of 300
  // their tops lie 52, 202 and 352 below the column's top; half of their height of 36 puts the
  // centres at 70, 220 and 370, where the lines are.
  for (int i = 0; i < 3; ++i)
    view->scaleLabels[static_cast<std::size_t>(i)] =
        PlacedLabel(s, "Scale" + std::to_string(i), report->transform(), kTopLeft,
                    {0, -70 + 18 - d.chartSize.y * 0.5f * static_cast<float>(i)}, {scaleWidth - 10, 36}, "$0",
                    d.labelSize * 0.85f, d.textColour, false, UiTextAlign::MiddleRight);
  const float group = plotWidth / DayRecord::kHours;
  // The two bars are centred as a pair within their hour. With a group of 50, bars of 18 and a gap
  // of 4, the pair is 40 wide, so the bars start at 5 and 27.
  const float pair = 2 * d.barWidth + d.barGap;
  for (int h = 0; h < DayRecord::kHours; ++h) {
    const float x = group * static_cast<float>(h) + (group - pair) / 2;
    const std::string n = std::to_string(h);
    // Bars are created with height 0, standing on the 2-unit baseline. The view receives their
    // images and the full chart height, which is what it needs to size them from a day's figures.
    view->salesBars[static_cast<std::size_t>(h)] =
        Panel(s, "Sales" + n, plot->transform(), kBottomLeft, {x, 2}, {d.barWidth, 0}, d.salesColour, 4)
            ->GetComponent<engine::Image>();
    view->profitBars[static_cast<std::size_t>(h)] =
        Panel(s, "Profit" + n, plot->transform(), kBottomLeft, {x + d.barWidth + d.barGap, 2}, {d.barWidth, 0},
              d.profitColour, 4)
            ->GetComponent<engine::Image>();
    // Labels span the whole group, not just the bars, and hang below the plot. hourLabels needs an
    // entry for each of the DayRecord::kHours hours.
    PlacedLabel(s, "Hour" + n, plot->transform(), kBottomLeft, {group * static_cast<float>(h), -42}, {group, 36},
                d.hourLabels[static_cast<std::size_t>(h)], d.labelSize, d.textColour, false);
  }

  // The last seven days' profit: values over small bars, day numbers under them.
  const float trendTop = 70 + d.chartSize.y + 64;
  PlacedLabel(s, "TrendTitle", report->transform(), kTopLeft, {0, -trendTop}, {size.x, 44}, d.trendTitle, d.titleSize,
              d.textColour, true, UiTextAlign::MiddleLeft);
  GameObject* trend = Node(s, "TrendPlot", report->transform());
  const glm::vec2 trendSize(size.x - scaleWidth, d.trendSize.y);
  // Below the 44-high title, 36 units stay free for the value labels, which sit above the plot's
  // top edge. With a chart height of 300 the title is at 434 and the plot at 514.
  Rect(trend)->Place(kTopLeft, {scaleWidth, -(trendTop + 44 + 36)}, trendSize);
  view->trendHeight = d.trendSize.y;
  line(trend->transform(), "Baseline", 0, trendSize.x, 3);
  const float slot = trendSize.x / DayReportView::kTrendDays;
  for (int i = 0; i < DayReportView::kTrendDays; ++i) {
    const std::string n = std::to_string(i);
    const float x = slot * static_cast<float>(i);
    // The bar is centred in its day's slot, while the value and day number take the slot's full
    // width. Both texts start empty for the view to fill.
    view->trendBars[static_cast<std::size_t>(i)] =
        Panel(s, "Day" + n, trend->transform(), kBottomLeft, {x + (slot - d.trendBarWidth) / 2, 2},
              {d.trendBarWidth, 0}, d.profitColour, 4)
            ->GetComponent<engine::Image>();
    view->trendValues[static_cast<std::size_t>(i)] = PlacedLabel(
        s, "Value" + n, trend->transform(), kTopLeft, {x, 36}, {slot, 34}, "", d.labelSize * 0.85f, d.textColour, true);
    view->trendDays[static_cast<std::size_t>(i)] =
        PlacedLabel(s, "DayNumber" + n, trend->transform(), kBottomLeft, {x, -40}, {slot, 34}, "", d.labelSize,
                    d.textColour, false);
  }
  return view;
}

}  // namespace

// Call once, after the evening panel has its content: the first child must be the card, and the
// card's first child the figures. A second call would add another report and another button.
void WireDayEnd(const ProgressLayout& progress, GameObject* endDayPanel) {
  EndDayScript* endDay = progress.endDay;
  endDay->endDayPanel = endDayPanel;
  // The script has its panel reference by now, even if null. A panel without a card gets neither
  // report nor button.
  if (!endDayPanel || endDayPanel->transform()->childCount() == 0) return;
  Scene& s = *Scene::Current();
  // The panel grows to hold the day's report beside its three figures.
  const DayReportLook look = ProgressContent::instance() ? ProgressContent::instance()->dayReport : DayReportLook{};
  Transform* card = endDayPanel->transform()->GetChild(0);
  // The outer panel is 40 larger than the card in both directions, which leaves a 20-unit rim when
  // the card is centred.
  if (auto* r = endDayPanel->GetComponent<engine::RectTransform>()) r->sizeDelta = look.panelSize + glm::vec2(40);
  if (auto* r = card->gameObject()->GetComponent<engine::RectTransform>()) r->sizeDelta = look.panelSize;
  if (card->childCount() > 0) {
    Transform* figures = card->GetChild(0);
    // The right inset confines the figures to the left figuresWidth units. With a panel 1600 wide
    // and figures of 600, the inset is 1000.
    if (auto* r = figures->gameObject()->GetComponent<engine::RectTransform>())
      r->Stretch({0, 0}, {look.panelSize.x - look.figuresWidth, 0});
    // Rows are only ever narrowed. With a figures width of 600 the limit is 540: a row of 700
    // shrinks to 540 and one of 400 stays as it is.
    for (Transform* t : figures->children())
      if (auto* r = t->gameObject()->GetComponent<engine::RectTransform>())
        r->sizeDelta.x = std::min(r->sizeDelta.x, look.figuresWidth - 60);
  }
  // Added after the figures were looked up by position. The report becomes a later child of the
  // card, so the figures remain its first child.
  BuildDayReport(s, card, look);
  // Under the day's figures on the register's panel.
  engine::Button* next =
      PillButton(s, "NextDay", card, kBottomLeft, {std::max(20.f, (look.figuresWidth - 520) / 2), 40}, {520, 110},
                 Colours().green, Look().Text("nextDayButton"));
  const Ref<EndDayScript> e(endDay);
  // The handler holds a Ref and tests it at each click, instead of relying on the raw pointer from
  // wiring time.
  next->onClick.AddListener([e] {
    if (e) e->DayEndBtnPressed();
  });
}

}  // namespace game
