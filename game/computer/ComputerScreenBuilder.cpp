/*
 * Builds the contents of the computer and colour panels, then attaches the components that run
 * them. BuildComputerScreen creates the objects from the panel layouts and the catalogue and
 * returns pointers to them in a ComputerScreenLayout. WireComputerScreen takes that layout
 * afterwards, adds the controllers and connects the buttons and sliders. Several lists in the
 * layout run in parallel, so a tab, offer or highlight is matched to its partner by index, and the
 * two halves must keep the same order. Click handlers hold engine::Ref handles and test them
 * before use.
 */
#include "game/computer/ComputerScreenBuilder.h"

#include <cctype>
#include <string>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/ads/AdsManager.h"
#include "game/computer/ComputerBuilder.h"
#include "game/computer/ComputerButtons.h"
#include "game/computer/ComputerController.h"
#include "game/computer/CustomizationPage.h"
#include "game/computer/ExpansionManager.h"
#include "game/computer/LicenseManager.h"
#include "game/computer/Lisence.h"
#include "game/computer/OrderManager.h"
#include "game/computer/SelectedCatagory.h"
#include "game/computer/SelectedShopTabCatagory.h"
#include "game/computer/ToviCustomize.h"
#include "game/core/NumberFormat.h"
#include "game/core/ToviController.h"
#include "game/core/ToviCustomColor.h"
#include "game/core/ToviRef.h"
#include "game/kit/SceneKit.h"
#include "game/kit/SceneLook.h"
#include "game/settings/SliderMods.h"
#include "game/stock/Catalogue.h"
#include "game/stock/StockBuilder.h"

namespace game {
namespace {

using engine::Button;
using engine::GameObject;
using engine::Text;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec2;
using glm::vec4;
using namespace uikit;

// The monitor's own colours: its page, its cards, thin rules and the locked cards' shade.
const vec4 kScreen{0.9f, 0.93f, 0.97f, 1};
const vec4 kLine{0.82f, 0.86f, 0.92f, 1};
const vec4 kRowTint{0.94f, 0.96f, 0.99f, 1};
// At an alpha of 0.8 the card beneath a lock still shows through faintly.
const vec4 kShade{0.08f, 0.1f, 0.16f, 0.8f};

// Forwards to PlacedLabel with the last two arguments swapped, so that bold can come last and
// default to false.
Text* Caption(engine::Scene& s, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
              std::string text, float fontSize, vec4 colour, UiTextAlign align, bool bold = false) {
  return PlacedLabel(s, name, parent, anchor, pos, size, std::move(text), fontSize, colour, bold, align);
}

// A positive y lifts the marker above the parent's top edge, whereas the negative offsets used
// elsewhere with kTop go down into the parent. It starts hidden and is found by the name "Hint".
GameObject* Hint(engine::Scene& s, Transform* parent) {
  GameObject* h = Node(s, "Hint", parent);
  Rect(h)->Place(kTop, {0, 84}, {60, 76});
  Fill(h, Colours().yellow)->sprite = "marker";
  h->SetActive(false);
  return h;
}

// A scroll view filling `parent` (inset) whose content grows downward with its children.
struct Scroll {
  engine::ScrollRect* view = nullptr;
  GameObject* content = nullptr;
};
// insetMin holds the left and bottom margins, insetMax the right and top ones. The caller has to
// add a layout group to the returned content, since the size fitter takes the content's height
// from it.
Scroll MakeScroll(engine::Scene& s, const std::string& name, Transform* parent, vec2 insetMin, vec2 insetMax) {
  GameObject* g = Node(s, name, parent);
  Rect(g)->Stretch(insetMin, insetMax);
  Fill(g, vec4(1, 1, 1, 0), 0, true);  // catches drags between the cards
  g->AddComponent<engine::RectMask2D>();
  GameObject* content = Node(s, "Content", g->transform());
  auto* rt = Rect(content);
  // Both anchors and the pivot lie on the top edge, so a sizeDelta.x of 0 means the full width of
  // the viewport, and added height moves just the bottom edge.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
  auto* view = g->AddComponent<engine::ScrollRect>();
  view->content = rt;
  view->viewport = Rect(g);
  view->horizontal = false;
  return {view, content};
}

// The group sets the children's widths, which is why the rows placed in it are made with width 0
// and state just a height, such as 136 for an offer.
void Column(GameObject* g, float spacing, vec4 padding = vec4(0.f)) {
  auto* col = g->AddComponent<engine::VerticalLayoutGroup>();
  col->spacing = spacing;
  col->padding = padding;
  col->childControlWidth = true;
  col->childForceExpandWidth = true;
  col->childAlignment = UiTextAlign::UpperCenter;
}

// ---- the catalogue card template: the children the controller fills by name ----
constexpr vec2 kCardSize{350, 470};
// Child names and child positions are a contract with the code that fills the cards: renaming a
// caption, or inserting a child ahead of another, needs that code changed as well. The card is
// left inactive because it is a pattern, not a product.
void CardTemplate(engine::Scene& s, Transform* content) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  GameObject* card = Node(s, "ItemCard", content);
  Rect(card)->sizeDelta = kCardSize;
  Fill(card, c.white, 20);
  // 350 less 24 leaves a 12 margin on each side. The back runs from 12 to 162 below the card's
  // top, just clear of the name line at 168.
  Panel(s, "IconBack", card->transform(), kTop, {0, -12}, {kCardSize.x - 24, 150}, kRowTint, 16);
  GameObject* image = Node(s, "Item Image", card->transform());
  // Half of 276 is 138, which fits the 150 high back with 6 left above and below.
  Rect(image)->Place(kTop, {0, -18}, {276, 276});  // drawn at half scale
  Fill(image, c.white, 20);
  // Sized for the smallest text a phone draws: a name line, three lines of description, then the
  // cost and market price each on a line of their own.
  const float inner = kCardSize.x - 28;
  Caption(s, "Item Name", card->transform(), kTop, {0, -168}, {kCardSize.x - 12, 42}, "", 28, c.ink,
          UiTextAlign::MiddleCenter, true);
  Caption(s, "ItemDescription", card->transform(), kTop, {0, -212}, {inner, 104}, "", 22, c.inkSoft,
          UiTextAlign::UpperCenter)
      ->wrap = true;
  Caption(s, "CostCaption", card->transform(), kTopLeft, {14, -320}, {160, 36}, look.Text("cardCost"), 22, c.inkSoft,
          UiTextAlign::MiddleLeft, true);
  Caption(s, "MarketCaption", card->transform(), kTopLeft, {14, -358}, {160, 36}, look.Text("cardMarket"), 22,
          c.inkSoft, UiTextAlign::MiddleLeft, true);
  // The width is 322 - 164 = 158, so the price begins 178 from the card's left edge, 4 past the
  // end of its caption at 14 + 160 = 174. The market price below uses the same sum.
  Caption(s, "UnitPrice", card->transform(), kTopRight, {-14, -320}, {inner - 164, 36}, "", 28, c.ink,
          UiTextAlign::MiddleRight, true);
  Caption(s, "MarketPrice", card->transform(), kTopRight, {-14, -358}, {inner - 164, 36}, "", 28, c.greenDark,
          UiTextAlign::MiddleRight, true);
  // Quantity counter: "-", "+" and the number, in that order.
  GameObject* adding = Node(s, "Adding", card->transform());
  // The 110 width is used up exactly by two 40 wide buttons and the 30 wide number between them.
  Rect(adding)->Place(kBottomLeft, {12, 12}, {110, 54});
  RoundButton(s, "-", adding->transform(), kLeft, {0, 0}, 40, c.blue, "-", 30);
  RoundButton(s, "+", adding->transform(), kRight, {0, 0}, 40, c.blue, "+", 30);
  GameObject* field = Panel(s, "Quantity", adding->transform(), kCenter, {0, 0}, {30, 44}, vec4(1, 1, 1, 0), 8);
  auto* input = field->AddComponent<engine::InputField>();
  input->textComponent = Label(s, "Text", field->transform(), "0", 28, c.ink, UiTextAlign::MiddleCenter, true);
  input->contentType = engine::InputContentType::IntegerNumber;
  // A single character, so a quantity above 9 cannot be typed.
  input->characterLimit = 1;
  input->SetTextWithoutNotify("0");
  // The add button: child 0 its price label, child 1 a tutorial hint.
  Button* add = PillButton(s, "AdToBasket", card->transform(), kBottomRight, {-12, 12}, {170, 54}, c.green, "$0");
  // Has to follow PillButton, which has already made the price label by then; that order is what
  // gives the hint index 1.
  Hint(s, add->gameObject()->transform());
  add->gameObject()->SetActive(false);
  // The lock a product shows until its licence is bought; its first text names the licence.
  GameObject* lock = Panel(s, "LevelLock", card->transform(), kCenter, {0, 0}, kCardSize, kShade, 20);
  // Made before "Needs", although it stands below it on the card, because the licence's name must
  // be the first text found under the lock.
  Caption(s, "LicenceText", lock->transform(), kBottom, {0, 16}, {inner, 44}, "", 32, c.white,
          UiTextAlign::MiddleCenter, true);
  Caption(s, "Needs", lock->transform(), kBottom, {0, 64}, {inner, 40}, look.Text("cardNeeds"), 24, vec4(1, 1, 1, 0.8f),
          UiTextAlign::MiddleCenter, true);
  GameObject* pad = Node(s, "Padlock", lock->transform());
  Rect(pad)->Place(kTop, {0, -34}, {90, 100});
  // The hole is painted over the shackle instead of being cut out of it: 54 less 30 leaves a bar
  // 12 thick on either side. The body comes last and hides the lower ends of both.
  Panel(s, "Shackle", pad->transform(), kTop, {0, 0}, {54, 60}, c.white, 27);
  Panel(s, "Hole", pad->transform(), kTop, {0, -14}, {30, 44}, kShade, 15);
  Panel(s, "Body", pad->transform(), kBottom, {0, 0}, {90, 62}, c.gold, 12);
  lock->SetActive(false);
  card->SetActive(false);
}

// Level and price are returned blank. The expansions get theirs while the page is built, whereas
// the licences leave both texts to the Lisence component. No click is attached here.
OfferRowLayout OfferRow(engine::Scene& s, Transform* list, const std::string& name, const std::string& title,
                        const std::string& detail, vec4 accent) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  OfferRowLayout r;
  r.row = Node(s, name, list);
  Rect(r.row)->sizeDelta = {0, 136};
  Fill(r.row, c.white, 18);
  Panel(s, "Accent", r.row->transform(), kLeft, {0, 0}, {14, 136}, accent, 7);
  Caption(s, "Title", r.row->transform(), kTopLeft, {34, -14}, {700, 40}, title, 32, c.ink, UiTextAlign::MiddleLeft,
          true);
  Caption(s, "Detail", r.row->transform(), kTopLeft, {34, -58}, {700, 68}, detail, 22, c.inkSoft,
          UiTextAlign::UpperLeft)
      ->wrap = true;
  // Measured from the right edge, the button takes 24 to 204, the price 230 to 430 and the level
  // 470 to 850, so widening one of them means moving its neighbours to the left.
  r.level = Caption(s, "Level", r.row->transform(), kRight, {-470, 0}, {380, 40}, "", 24, c.inkSoft,
                    UiTextAlign::MiddleRight, true);
  r.price = Caption(s, "Price", r.row->transform(), kRight, {-230, 0}, {200, 50}, "", 36, c.greenDark,
                    UiTextAlign::MiddleRight, true);
  r.buy = PillButton(s, "BtnShop", r.row->transform(), kRight, {-24, 0}, {180, 76}, c.orange, look.Text("offerBuy"));
  // Shares the button's anchor, offset and height and is 20 wider, so when shown it covers the
  // button completely.
  r.owned = Panel(s, "Owned", r.row->transform(), kRight, {-24, 0}, {200, 76}, c.green, 38);
  Label(s, "Text", r.owned->transform(), look.Text("offerOwned"), 32, c.white, UiTextAlign::MiddleCenter, true);
  r.owned->SetActive(false);
  return r;
}

// Hidden at first. The position is the same for each toast, so if several were active at once the
// one created last would cover the others.
GameObject* Toast(engine::Scene& s, Transform* parent, const std::string& name, const std::string& text, vec4 colour) {
  GameObject* t = Panel(s, name, parent, kBottom, {-150, 70}, {760, 90}, colour, 45);
  Label(s, "Text", t->transform(), text, 36, Colours().white, UiTextAlign::MiddleCenter, true);
  t->SetActive(false);
  return t;
}

GameObject* HighlightUnder(engine::Scene& s, Button* b) {
  // A missing button gives a null highlight, not a shorter list, so the highlights keep the same
  // indexes as their buttons.
  if (!b) return nullptr;
  GameObject* h = Node(s, "Selected", b->gameObject()->transform());
  // Place goes first because it sets the anchors that the next lines override. With a width of 0
  // between anchors 0.1 and 0.9, the bar spans 80% of its button, about 189 under a 236 wide tab.
  Rect(h)->Place(kBottom, {0, -12}, {0, 8});
  Rect(h)->anchorMin = {0.1f, 0};
  Rect(h)->anchorMax = {0.9f, 0};
  Fill(h, Colours().yellow, 4);
  h->SetActive(false);
  return h;
}

std::string Upper(std::string s) {
  // The cast to unsigned char is required: toupper is undefined for negative values other than
  // EOF, which a plain char can hold. The work is done byte by byte, so in the default C locale
  // letters outside ASCII stay as they are.
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

namespace {

// Page titles move to the top-left corner of each page.
void TitlePages(const ComputerPanelLayout& panel) {
  // The pages are used without a null check, which relies on BuildComputerScreen having tested all
  // three before calling this.
  for (GameObject* page : {panel.shopPage, panel.customizationPage, panel.bankPage}) {
    if (Transform* cap = page->transform()->Find("Caption")) {
      Rect(cap->gameObject())->Place(kTopLeft, {28, -14}, {700, 50});
      if (auto* t = cap->gameObject()->GetComponent<Text>()) {
        t->fontSize = 34;
        t->alignment = UiTextAlign::MiddleLeft;
      }
    }
    if (auto* img = page->GetComponent<engine::Image>()) img->color = kScreen;
  }
}

// The shop page's left side: one tab button and scroll view of cards per catalogue tab.
void BuildCatalogue(Scene& s, const ComputerPanelLayout& panel, const Catalogue& catalogue, Transform* shop,
                    ComputerScreenLayout& L) {
  const Palette& c = Colours();
  L.catalogue = Node(s, "Catalogue", shop);
  // The right margin of 476 is the 444 wide basket, its 16 margin and a 16 gap, so it has to
  // change along with the width of the basket and the deliveries.
  Rect(L.catalogue)->Stretch({16, 16}, {476, 70});
  GameObject* tabBar = Node(s, "CategoryTabs", L.catalogue->transform());
  Rect(tabBar)->Place(kTopLeft, {8, 0}, {1080, 72});
  GameObject* tabsRoot = Node(s, "CatalogueTabs", L.catalogue->transform());
  // The top inset of 84 clears the 72 high tab bar by 12.
  Rect(tabsRoot)->Stretch({0, 0}, {0, 84});
  const vec4 tabColours[] = {c.pink, c.blue, c.orange, c.purple, c.teal};
  // Each pass adds one entry to categoryButtons, categoryHighlights, tabViews and tabContents. The
  // wiring uses one index for all four, so no pass may skip any of them.
  for (std::size_t i = 0; i < catalogue.tabs.size(); ++i) {
    const std::string& name = catalogue.tabs[i].name;
    // Buttons are 236 wide and start 250 apart, which leaves gaps of 14; tab 2 begins at 500. The
    // five colours repeat, so tab 5 would be pink like tab 0.
    Button* b = PillButton(s, "Tab" + name, tabBar->transform(), kLeft, {static_cast<float>(i) * 250.f, 0}, {236, 66},
                           tabColours[i % 5], Upper(name));
    L.categoryButtons.push_back(b);
    L.categoryHighlights.push_back(HighlightUnder(s, b));
    Scroll sc = MakeScroll(s, name, tabsRoot->transform(), {0, 0}, {0, 0});
    auto* grid = sc.content->AddComponent<engine::GridLayoutGroup>();
    // Three fixed columns of 350, two gaps of 12 and the side padding of 4 come to a row 1082
    // wide.
    grid->cellSize = kCardSize;
    grid->spacing = {12, 12};
    grid->padding = {4, 4, 4, 4};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    CardTemplate(s, sc.content->transform());
    // Every view starts hidden; the click handler of a category button shows the one that belongs
    // to it.
    sc.view->gameObject()->SetActive(false);
    L.tabViews.push_back(sc.view);
    L.tabContents.push_back(sc.content->transform());
  }
  L.lockPanel = Node(s, "LockPanel", panel.PanelComputer->transform());
  L.lockPanel->SetActive(false);
}

void BuildBasket(Scene& s, Transform* shop, ComputerScreenLayout& L) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  L.basket = Panel(s, "PanelBasket", shop, kTopRight, {-16, -16}, {444, 500}, c.white, 22);
  Transform* bt = L.basket->transform();
  Caption(s, "Title", bt, kTopLeft, {22, -12}, {300, 44}, look.Text("basketTitle"), 32, c.ink, UiTextAlign::MiddleLeft,
          true);
  Caption(s, "Limit", bt, kTopRight, {-22, -12}, {250, 44}, look.Text("basketLimit"), 22, c.inkSoft,
          UiTextAlign::MiddleRight, true);
  GameObject* rows = Node(s, "Rows", bt);
  // The bottom inset of 170 clears the rule, the total and the buttons, the top one of 64 the
  // title. That leaves 266 of the basket's 500, enough for five rows of 46 with gaps of 6, which
  // take 254.
  Rect(rows)->Stretch({16, 170}, {16, 64});
  Column(rows, 6);
  L.basketRow = Panel(s, "BasketRow", rows->transform(), kTop, {0, 0}, {0, 46}, kRowTint, 12);
  Caption(s, "Name", L.basketRow->transform(), kLeft, {14, 0}, {290, 40}, "", 22, c.ink, UiTextAlign::MiddleLeft, true);
  Caption(s, "Cost", L.basketRow->transform(), kRight, {-14, 0}, {110, 40}, "", 22, c.greenDark,
          UiTextAlign::MiddleRight, true);
  // This template sits in the very list it serves, so it must be hidden or it would show as a
  // blank entry.
  L.basketRow->SetActive(false);
  Panel(s, "Rule", bt, kBottom, {0, 156}, {412, 3}, kLine, 1);
  Caption(s, "TotalCaption", bt, kBottomLeft, {22, 104}, {160, 44}, look.Text("basketTotal"), 26, c.inkSoft,
          UiTextAlign::MiddleLeft, true);
  L.basketTotal =
      Caption(s, "TotalPrice", bt, kBottomRight, {-22, 104}, {260, 48}, "", 38, c.ink, UiTextAlign::MiddleRight, true);
  // Markup in the total is interpreted instead of being printed as plain characters.
  L.basketTotal->richText = true;
  L.clearButton = PillButton(s, "ClearBasket", bt, kBottomLeft, {16, 16}, {160, 76}, c.red, look.Text("basketClear"));
  L.orderButton = PillButton(s, "OrderBtn", bt, kBottomRight, {-16, 16}, {240, 76}, c.green, look.Text("basketOrder"));
  Hint(s, L.orderButton->gameObject()->transform());
}

// One row per paid box, the running one counting down, with the energy a skip costs.
void BuildDeliveries(Scene& s, Transform* shop, ComputerScreenLayout& L) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  // With margins of 16 at the top, between the two panels and at the bottom, this 358 and the
  // basket's 500 need a page at least 906 high.
  L.deliveries = Panel(s, "Deliveries", shop, kBottomRight, {-16, 16}, {444, 358}, c.white, 22);
  Transform* dt = L.deliveries->transform();
  Caption(s, "Title", dt, kTopLeft, {22, -10}, {300, 44}, look.Text("deliveriesTitle"), 30, c.ink,
          UiTextAlign::MiddleLeft, true);
  Caption(s, "SkipCaption", dt, kTopRight, {-22, -10}, {160, 44}, look.Text("deliveriesSkip"), 20, c.inkSoft,
          UiTextAlign::MiddleRight, true);
  GameObject* timers = Node(s, "timerParent", dt);
  // The right inset of 130 leaves room for the energy column, which takes 104 + 16 = 120. Both
  // columns start 58 from the top, are 200 high, and have rows of 40 spaced by 6, so the cost in
  // row n stands level with the timer in row n. Change one and the other has to follow.
  Rect(timers)->Stretch({16, 100}, {130, 58});
  Column(timers, 6);
  L.timerList = timers->transform();
  GameObject* energies = Node(s, "energyParent", dt);
  Rect(energies)->Place(kTopRight, {-16, -58}, {104, 200});
  Column(energies, 6);
  L.energyList = energies->transform();
  GameObject* templates = Node(s, "DeliveryTemplates", dt);
  // The parent is switched off while the two templates keep their own active flag, so a copy
  // placed in one of the lists shows without being switched on.
  templates->SetActive(false);
  L.timerRow = Panel(s, "OrderTimer", templates->transform(), kTop, {0, 0}, {0, 40}, kRowTint, 10);
  Caption(s, "Name", L.timerRow->transform(), kLeft, {12, 0}, {200, 36}, "", 20, c.ink, UiTextAlign::MiddleLeft, true);
  Caption(s, "Time", L.timerRow->transform(), kRight, {-12, 0}, {96, 36}, look.Text("deliveryWaiting"), 20, c.blue,
          UiTextAlign::MiddleRight, true);
  L.energyRow =
      Panel(s, "OrderEnergy", templates->transform(), kTop, {0, 0}, {0, 40}, vec4(0.2f, 0.56f, 0.9f, 0.14f), 10);
  Caption(s, "Glyph", L.energyRow->transform(), kLeft, {10, 0}, {30, 36}, "E", 20, c.blue, UiTextAlign::MiddleCenter,
          true);
  Caption(s, "Value", L.energyRow->transform(), kRight, {-12, 0}, {60, 36}, "-", 22, c.ink, UiTextAlign::MiddleRight,
          true);
  L.skipByEnergy =
      PillButton(s, "SkipByEnergy", dt, kBottomLeft, {16, 16}, {200, 72}, c.blue, look.Text("skipByEnergy"));
  L.skipByAd = PillButton(s, "SkipByAd", dt, kBottomRight, {-16, 16}, {200, 72}, c.purple, look.Text("skipByAd"));
  for (Button* b : {L.skipByEnergy, L.skipByAd})
    if (auto* t = b->gameObject()->GetComponentInChildren<Text>(true)) {
      t->fontSize = 24;
      t->wrap = true;  // two short lines on a small screen
    }
}

// Expansions and licences, each a scrolling list of offers under its tab.
void BuildCustomisationPage(Scene& s, const ComputerPanelLayout& panel, const Catalogue& catalogue,
                            ComputerScreenLayout& L) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  Transform* custom = panel.customizationPage->transform();
  GameObject* customTabs = Node(s, "Tabs", custom);
  Rect(customTabs)->Place(kTopRight, {-16, -12}, {600, 66});
  // Must hold at least two names, since the first two are read by index: expansions, then
  // licences.
  const std::vector<std::string>& tabNames = look.List("customisationTabs");
  L.expansionsTab =
      PillButton(s, "ExpansionsTab", customTabs->transform(), kLeft, {0, 0}, {280, 62}, c.teal, tabNames[0]);
  L.licencesTab =
      PillButton(s, "LicencesTab", customTabs->transform(), kRight, {0, 0}, {280, 62}, c.purple, tabNames[1]);
  // The order gives tab 0 to the expansions and tab 1 to the licences; CustomizationPage is handed
  // its pages in the same order.
  L.customHighlights = {HighlightUnder(s, L.expansionsTab), HighlightUnder(s, L.licencesTab)};
  // Hung on the tab button so that it moves with it. A radius of 15 turns the 30 by 30 panel into
  // a dot, which overhangs the corner by 6 and 10.
  L.alertLicense =
      Panel(s, "alertLicense", L.licencesTab->gameObject()->transform(), kTopRight, {6, 10}, {30, 30}, c.red, 15);

  // The tab row ends 78 from the top (12 + 66), so the inset of 92 starts the list 14 below it.
  // The licences page uses the same insets and lies in the same place, which is why just one of
  // the two should be active.
  Scroll expansionList = MakeScroll(s, "ExpansionsPage", custom, {16, 16}, {16, 92});
  Column(expansionList.content, 12, vec4(4, 4, 4, 4));
  L.expansionsPage = expansionList.view->gameObject();
  // Takes the level and price from the definition straight away. The lambda captures locals by
  // reference, so it must not be kept beyond this function.
  auto offer = [&](const ExpansionDef& def, const std::string& name, vec4 accent) {
    OfferRowLayout r = OfferRow(s, expansionList.content->transform(), name, def.name, def.description, accent);
    r.level->text = look.Text("offerLevel") + FormatIntText(def.storeLevel);
    r.price->text = "$" + FormatIntText(def.price);
    return r;
  };
  // Built first so that it heads the list, and kept out of expansionOffers so that offer i there
  // still matches expansion i of the catalogue.
  L.colourOffer = offer(catalogue.colour, "ColourEntry", c.pink);
  if (auto* t = L.colourOffer.buy->gameObject()->GetComponentInChildren<Text>(true)) t->text = look.Text("offerPaint");
  for (const ExpansionDef& def : catalogue.expansions)
    L.expansionOffers.push_back(offer(def, "Expansion" + std::to_string(def.number), c.teal));

  Scroll licenceList = MakeScroll(s, "LicencesPage", custom, {16, 16}, {16, 92});
  Column(licenceList.content, 12, vec4(4, 4, 4, 4));
  L.licencesPage = licenceList.view->gameObject();
  for (const LicenceDef& def : catalogue.licences) {
    std::string products;
    // Joins the names of the products sold under this licence. The separator is added once there
    // is something before it, so A and B give "A, B", and a licence without products gives an
    // empty text.
    for (const ProductDef* p : catalogue.All())
      if (p->licence == def.id) products += (products.empty() ? "" : ", ") + p->name;
    // Keeps the text within 70 characters: 71 become 67 plus three dots, while exactly 70 stay
    // whole.
    if (products.size() > 70) products = products.substr(0, 67) + "...";
    // A row is added for every licence, even one with no products, so row i keeps matching licence
    // i when AddLicences pairs them.
    L.licenceOffers.push_back(OfferRow(s, licenceList.content->transform(), "Licence" + std::to_string(def.id),
                                       look.Text("licenceHeading") + std::to_string(def.id) + ": " + def.name, products,
                                       c.purple));
  }
}

// The bank page's cash for a watched advertisement, and the right-hand switches with their highlights.
void BuildBankAndSwitches(Scene& s, const ComputerPanelLayout& panel, ComputerScreenLayout& L) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  L.rewardButton = PillButton(s, "WatchAdForCash", panel.bankPage->transform(), kCenter, {0, -60}, {560, 110}, c.green,
                              look.Text("bankReward"));
  Caption(s, "BankNote", panel.bankPage->transform(), kCenter, {0, 60}, {1000, 60}, look.Text("bankNote"), 36,
          c.inkSoft, UiTextAlign::MiddleCenter, true);

  // The right-hand switches.
  if (panel.computerBg) {
    // Without a background there is neither a bank button nor page highlights. The wiring copes
    // with that, as its click helper skips null buttons.
    L.bankButton = PillButton(s, "Bank", panel.computerBg->transform(), kRight, {-30, -160}, {240, 110}, c.greenDark,
                              look.Text("bankButton"));
    // Shop, customization, bank: the positions are the page numbers 0, 1 and 2 that showPage
    // passes to SelectedTab.
    L.pageHighlights = {HighlightUnder(s, panel.Shop), HighlightUnder(s, panel.Customization),
                        HighlightUnder(s, L.bankButton)};
    if (panel.Customization)
      L.alertCustomization = Panel(s, "alertCustomization", panel.Customization->gameObject()->transform(), kTopRight,
                                   {6, 10}, {30, 30}, c.red, 15);
  }
}

// The colour editor: a strip along the bottom, so the shop shows the new colour behind it.
void BuildColourEditor(Scene& s, const ColourPanelLayout& colour, ComputerScreenLayout& L) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  if (colour.PanelColorize) {
    if (auto* backdrop = colour.PanelColorize->GetComponent<engine::Image>()) backdrop->color = vec4(0.f);
    // The strip is the panel's first child; a panel with no children serves as the strip itself.
    Transform* card = colour.PanelColorize->transform()->childCount() > 0
                          ? colour.PanelColorize->transform()->GetChild(0)
                          : colour.PanelColorize->transform();
    Rect(card->gameObject())->Place(kBottom, {0, 24}, {1240, 470});
    static const char* kNames[3] = {"ValueR", "ValueG", "ValueB"};
    static const char* kLetters[3] = {"R", "G", "B"};
    const vec4 channels[3] = {c.red, c.green, c.blue};
    for (int i = 0; i < 3; ++i) {
      // Rows lie 80 apart, at -170, -250 and -330 for R, G and B.
      const float y = -170.f - 80.f * static_cast<float>(i);
      Caption(s, std::string(kLetters[i]) + "Caption", card, kTopLeft, {60, y}, {60, 50}, kLetters[i], 40, channels[i],
              UiTextAlign::MiddleCenter, true);
      // Lowering the track by 7 lines up the centres: the 50 high letter has its middle 25 below
      // y, and the 36 high track has it at 7 + 18 = 25.
      GameObject* g = Panel(s, kNames[i], card, kTopLeft, {150, y - 7}, {700, 36}, kLine, 18);
      // Lets the track itself receive presses, so that a tap beside the handle can reach the
      // slider.
      g->GetComponent<engine::Image>()->raycastTarget = true;
      GameObject* fill = Panel(s, "Fill", g->transform(), kLeft, {0, 0}, {0, 36}, channels[i], 18);
      auto* fillRect = Rect(fill);
      // With a sizeDelta of 0 the fill's width comes from its anchors alone. It starts empty, and
      // an anchorMax.x of 0.5 would cover half the track.
      fillRect->anchorMin = {0, 0};
      fillRect->anchorMax = {0, 1};
      fillRect->sizeDelta = {0, 0};
      GameObject* area = Node(s, "HandleArea", g->transform());
      // The inset of 28 is half the handle's width of 56. On the 700 wide track the handle's
      // centre then travels from 28 to 672, and the handle stays within the track at both ends.
      Rect(area)->Stretch({28, 0}, {28, 0});
      GameObject* handle = Panel(s, "Handle", area->transform(), kLeft, {0, 0}, {56, 56}, c.white, 28);
      Panel(s, "Dot", handle->transform(), kCenter, {0, 0}, {24, 24}, channels[i], 12);
      auto* slider = g->AddComponent<engine::Slider>();
      slider->fillRect = fillRect;
      slider->handleRect = Rect(handle);
      slider->SetMinValue(0.f);
      slider->SetMaxValue(1.f);
      // Index 0 is red, 1 green and 2 blue, the order in which WireColourSliders picks the saved
      // keys and hands the sliders to the painter.
      L.colourSliders[static_cast<std::size_t>(i)] = slider;
    }
    Caption(s, "SwatchCaption", card, kTopRight, {-60, -150}, {260, 30}, look.Text("colourNew"), 22, c.inkSoft,
            UiTextAlign::MiddleCenter, true);
    L.colourSwatch =
        Panel(s, "Swatch", card, kTopRight, {-60, -186}, {260, 124}, c.white, 24)->GetComponent<engine::Image>();
    L.colourDone = PillButton(s, "Done", card, kBottomRight, {-60, 30}, {260, 90}, c.green, look.Text("colourDone"));
  }
}

}  // namespace

// Adds none of the game's controllers and connects no clicks, so the buttons do nothing until the
// returned layout has gone through WireComputerScreen.
ComputerScreenLayout BuildComputerScreen(engine::Scene& s, const ComputerPanelLayout& panel,
                                         const ColourPanelLayout& colour) {
  ComputerScreenLayout L;
  const Catalogue* catalogue = Catalogue::instance();
  // Without the panel, one of its pages or the catalogue, the result is an empty layout. The
  // helpers below dereference these unchecked, so this test must stay ahead of them. The
  // background and the colour panel may be missing: the toasts then go on the panel itself, and
  // the bank button or the colour editor is left out.
  if (!panel.PanelComputer || !panel.shopPage || !panel.customizationPage || !panel.bankPage || !catalogue) return L;

  TitlePages(panel);
  // The shop page: the catalogue on the left, the basket and the deliveries on the right.
  Transform* shop = panel.shopPage->transform();
  BuildCatalogue(s, panel, *catalogue, shop, L);
  BuildBasket(s, shop, L);
  BuildDeliveries(s, shop, L);
  // Refusal toasts over the whole screen.
  const Palette& c = Colours();
  const SceneLook& look = Look();
  Transform* bg = panel.computerBg ? panel.computerBg->transform() : panel.PanelComputer->transform();
  L.notEnoughMoneyShopToast = Toast(s, bg, "notEnoughMoneyShopToast", look.Text("toastOrderMoney"), c.red);
  L.notEnoughMoneyToast = Toast(s, bg, "notEnoughMoneyToast", look.Text("toastMoney"), c.red);
  L.levelReachToast = Toast(s, bg, "levelReachToast", look.Text("toastLevel"), c.orange);

  BuildCustomisationPage(s, panel, *catalogue, L);
  BuildBankAndSwitches(s, panel, L);
  BuildColourEditor(s, colour, L);
  return L;
}

namespace {

// The controller with the shop page's parts and the tutorial's two single boxes.
ComputerController* AddComputerController(const ComputerScreenLayout& L, const ComputerPanelLayout& panel,
                                          const PrefabSet& prefabs, const Catalogue* catalogue) {
  auto* computer = panel.PanelComputer->AddComponent<ComputerController>();
  computer->crossBtn = panel.computerCrossBtn;
  if (panel.computerBgRef) computer->bgRef = panel.computerBgRef->GetComponent<engine::RectTransform>();
  computer->PanelShop = panel.shopPage;
  computer->PanelCustomize = panel.customizationPage;
  computer->PanelBasket = L.basket;
  computer->BasketSall = L.basketRow;
  computer->TotalPrice = L.basketTotal;
  // An empty layout has no button to ask for its object, hence the tests here; the plain pointers
  // around them are copied even when null.
  if (L.clearButton) computer->ClearBasket = L.clearButton->gameObject();
  if (L.orderButton) computer->OrderBtn = L.orderButton->gameObject();
  computer->LockPanel = L.lockPanel;
  computer->notEnoughMoneyShopToast = L.notEnoughMoneyShopToast;
  computer->notEnoughMoneyToast = L.notEnoughMoneyToast;
  computer->levelReachToast = L.levelReachToast;
  computer->alertLicense = L.alertLicense;
  computer->alertCustomization = L.alertCustomization;
  if (catalogue) {
    // The item is copied into the controller. If no prefab exists for the catalogue's box, the
    // controller keeps its default item.
    if (const ShopItem* small = prefabs.Item(catalogue->tutorialSmallBox)) computer->singleShopItem = *small;
    if (const ShopItem* big = prefabs.Item(catalogue->tutorialBigBox)) computer->singleBigBoxShopItem = *big;
  }
  // Comes after the basket's fields have been filled in, because it works on the basket they
  // describe.
  computer->ClearAllBasket();
  return computer;
}

// The catalogue tabs, bound to this scene's templates; the tab highlights' component.
SelectedCatagory* BindCatalogueTabs(const ComputerScreenLayout& L, const ComputerPanelLayout& panel,
                                    const PrefabSet& prefabs, ComputerController* computer) {
  auto* highlights = L.catalogue ? L.catalogue->AddComponent<SelectedCatagory>() : nullptr;
  if (highlights) highlights->selectedSprites.assign(L.categoryHighlights.begin(), L.categoryHighlights.end());
  // The child is looked up by the name BuildCatalogue gave it, and the result is used unchecked,
  // so the two strings must stay the same.
  GameObject* tabs = L.catalogue ? L.catalogue->transform()->Find("CatalogueTabs")->gameObject() : panel.PanelComputer;
  // Stops at the shorter list: three prefab tabs against four views make three controllers, and
  // the fourth category button is later left without a click handler.
  for (std::size_t i = 0; i < prefabs.tabs.size() && i < L.tabViews.size(); ++i) {
    // The controller gets an object of its own beside the scroll views, so hiding a view when the
    // tab changes does not deactivate the controller.
    auto* tab = GameObject::Create("Tab" + std::to_string(i) + "Controller", tabs->transform())
                    ->AddComponent<ComputerButtons>();
    tab->ControllerCOMP = computer;
    tab->ScroolView = L.tabViews[i];
    tab->ContentContainer = L.tabContents[i];
    tab->Items = prefabs.tabs[i];
    tab->tabButton = L.categoryButtons[i];
    // The position in COMP equals the tab's index, which WireScreenButtons uses to pair the
    // buttons with their controllers.
    computer->COMP.emplace_back(tab);
  }
  // The tabs sit in the closed panel and would start only once it opens; every shelf label and the
  // price panel read the prices before that, so they are seeded with the scene.
  for (const auto& tab : computer->COMP) tab->PricesByDefaultSet();
  return highlights;
}

OrderManager* AddOrderManager(const ComputerScreenLayout& L, const ComputerPanelLayout& panel,
                              ToviController* controller) {
  // Placed next to the computer panel, not inside it, so closing the panel does not deactivate the
  // manager and running deliveries are not halted with it.
  GameObject* managerObject = GameObject::Create("OrderManager", panel.PanelComputer->transform()->parent());
  auto* orders = managerObject->AddComponent<OrderManager>();
  orders->toviController = controller;
  orders->orderTimerPrefab = L.timerRow;
  orders->timerParent = L.timerList;
  orders->energyTextPrefab = L.energyRow;
  orders->energyParent = L.energyList;
  return orders;
}

// The expansions and the colour entry, with the page's tabs.
CustomizationPage* AddExpansionEntries(const ComputerScreenLayout& L, const ComputerPanelLayout& panel,
                                       const Catalogue* catalogue, ComputerController* computer) {
  auto* pages = panel.customizationPage->AddComponent<CustomizationPage>();
  pages->selectedSprites = {L.customHighlights[0], L.customHighlights[1]};
  pages->pages = {L.expansionsPage, L.licencesPage};
  // Needs the highlights and pages assigned just above. It makes the expansions the page shown
  // first.
  pages->SelectedTab(0);
  auto* expansions = L.expansionsPage ? L.expansionsPage->AddComponent<ExpansionManager>() : nullptr;
  auto entry = [&](const OfferRowLayout& r, const ExpansionDef& def, bool isColour) {
    auto* e = r.row->AddComponent<ToviCustomize>();
    e->ComputerController = computer;
    e->LevelTarget = def.storeLevel;
    e->Price = def.price;
    e->BtnShop = r.buy->gameObject();
    e->priceText = r.price->gameObject();
    e->UnlockText = r.owned;
    e->CustomizePage = panel.customizationPage;
    e->IsColorize = isColour;
    // Maps the expansion's number to its own flag: number 3 sets flags[2], which is ExpandThree. A
    // number outside 1 to 8 sets none, and the colour entry is marked by IsColorize alone.
    bool* flags[8] = {&e->ExpandOne,  &e->ExpandTwo, &e->ExpandThree, &e->ExpandFour,
                      &e->ExpandFive, &e->ExpandSix, &e->ExpandSeven, &e->ExpandEight};
    if (!isColour && def.number >= 1 && def.number <= 8) *flags[def.number - 1] = true;
    // The handler keeps a Ref instead of the raw pointer, so a click after the component has been
    // destroyed is ignored.
    const engine::Ref<ToviCustomize> ref(e);
    r.buy->onClick.AddListener([ref] {
      if (ref) ref->BuyBtnPressed();
    });
    return e;
  };
  if (catalogue && L.colourOffer.row) entry(L.colourOffer, catalogue->colour, true);
  // Offer i and expansion i belong together because the rows were built in catalogue order. The
  // colour entry above is wired the same way but does not join expansionsList.
  for (std::size_t i = 0; catalogue && i < L.expansionOffers.size() && i < catalogue->expansions.size(); ++i) {
    ToviCustomize* e = entry(L.expansionOffers[i], catalogue->expansions[i], false);
    if (expansions) expansions->expansionsList.emplace_back(e);
  }
  return pages;
}

void AddLicences(const ComputerScreenLayout& L, const Catalogue* catalogue, ComputerController* computer) {
  auto* licences = L.licencesPage ? L.licencesPage->AddComponent<LicenseManager>() : nullptr;
  if (licences) licences->computerController = computer;
  // The catalogue and manager tests stand in the loop condition, so if either is missing no
  // licence is wired at all.
  for (std::size_t i = 0; catalogue && licences && i < L.licenceOffers.size() && i < catalogue->licences.size(); ++i) {
    const OfferRowLayout& r = L.licenceOffers[i];
    const LicenceDef& def = catalogue->licences[i];
    auto* e = r.row->AddComponent<Lisence>();
    e->liceneUnlockLevelText = r.level;
    e->licensePriceText = r.price;
    e->button = r.buy;
    e->unlockedText = r.owned;
    e->ID = def.id;
    const engine::Ref<Lisence> ref(e);
    r.buy->onClick.AddListener([ref] {
      if (ref) ref->onClick();
    });
    licences->licenses.emplace_back(e);
    // Pushed in the same pass as the component, so licenses[i] and licenseDatas[i] describe one
    // licence. An early exit between the two pushes would shift all later pairs.
    LicenseData data;
    data.licenseId = def.id;
    data.licensePrice = def.price;
    data.licenseUnlockNumber = def.storeLevel;
    licences->licenseDatas.push_back(data);
  }
}

// The colour editor's sliders save the channels and feed the shop's recolourable surfaces.
void WireColourSliders(const ComputerScreenLayout& L, const ComputerPanelLayout& panel,
                       const ColourPanelLayout& colour) {
  static const SliderMods::Mode kModes[3] = {SliderMods::Mode::ColorR, SliderMods::Mode::ColorG,
                                             SliderMods::Mode::ColorB};
  for (int i = 0; i < 3; ++i) {
    engine::Slider* slider = L.colourSliders[static_cast<std::size_t>(i)];
    if (!slider) continue;
    // Indexing the literal picks 'r', 'g' or 'b', so slider 0 gets the red key. The same key
    // serves for loading and saving.
    const std::string key = ToviRef::ColorChannel("rgb"[i]);
    // Restores the saved channel, or 0 if there is none, without raising the change event, so
    // loading does not count as an edit.
    slider->SetValueWithoutNotify(engine::PreferenceStore::Instance().GetFloat(key, 0.f));
    slider->gameObject()->AddComponent<SliderMods>()->Manager = kModes[i];
    // The key is captured by value because it goes out of scope at the end of each pass, while the
    // listener lives on with the slider.
    slider->onValueChanged.AddListener([key](float v) { engine::PreferenceStore::Instance().SetFloat(key, v); });
  }
  // The argument makes the search include inactive objects. If the scene has no painter, the
  // sliders still load and save their values.
  if (auto* paint = GameObject::FindObjectOfType<ToviCustomColor>(true)) {
    paint->ValueR = L.colourSliders[0];
    paint->ValueG = L.colourSliders[1];
    paint->ValueB = L.colourSliders[2];
    paint->editorPanel = colour.PanelColorize;
    paint->ComputePanel = panel.PanelComputer;
    paint->WorkCustomizePanel = panel.customizationPage;
    paint->swatch = L.colourSwatch;
  }
}

void WireScreenButtons(const ComputerScreenLayout& L, const ComputerPanelLayout& panel, const ColourPanelLayout& colour,
                       ComputerController* computer, SelectedCatagory* highlights, OrderManager* orders,
                       CustomizationPage* pages) {
  const engine::Ref<ComputerController> comp(computer);
  // Skips buttons that were not built, so the calls below need no checks of their own.
  auto click = [](Button* b, std::function<void()> f) {
    if (b) b->onClick.AddListener(std::move(f));
  };
  // Reuses the component if the background already has one, so that it is not added twice.
  auto* top = panel.computerBg ? panel.computerBg->GetComponent<SelectedShopTabCatagory>() : nullptr;
  if (!top && panel.computerBg) top = panel.computerBg->AddComponent<SelectedShopTabCatagory>();
  if (top) top->selectedSprites = {L.pageHighlights[0], L.pageHighlights[1], L.pageHighlights[2]};

  // Category tabs: show the tab's cards, the basket and the highlight.
  const engine::Ref<SelectedCatagory> hl(highlights);
  // Covers just the tabs that have both a button and a controller.
  for (std::size_t i = 0; i < L.categoryButtons.size() && i < computer->COMP.size(); ++i) {
    const engine::Ref<ComputerButtons> tab(computer->COMP[i]);
    const int index = static_cast<int>(i);
    click(L.categoryButtons[i], [comp, tab, hl, index] {
      if (!comp || !tab) return;
      // Hides the views of all tabs before showing its own, so one view is left visible whichever
      // tab was open. Pressing the current tab again ends in the same state.
      for (ComputerButtons* t : comp->COMP)
        if (t && t->ScroolView) t->ScroolView->gameObject()->SetActive(false);
      if (tab->ScroolView) tab->ScroolView->gameObject()->SetActive(true);
      comp->OpenShop(true);
      if (comp->PanelBasket) comp->PanelBasket->SetActive(true);
      if (hl) hl->UpdateSelectedCatagory(index);
      // Index 0 is the shop page, so picking a category also marks Shop among the right-hand
      // switches.
      if (SelectedShopTabCatagory* tabs = SelectedShopTabCatagory::Instance.get()) tabs->SelectedTab(0);
    });
  }
  click(L.orderButton, [comp] {
    if (comp) comp->PlaceBasketOrder();
  });
  click(L.clearButton, [comp] {
    if (comp) comp->ClearAllBasket();
  });
  const engine::Ref<OrderManager> om(orders);
  click(L.skipByEnergy, [om] {
    if (om) om->CompleteCurrentOrderByEnergy();
  });
  click(L.skipByAd, [om] {
    if (om) om->CompleteCurrentOrderByAd();
  });
  click(L.rewardButton, [comp] {
    // Without an ads manager the click does nothing. The reward callback may run long after the
    // click, so it holds its own Ref to the controller and tests it again when it runs.
    if (AdsManager* ads = AdsManager::Instance.get())
      ads->ShowRewardAd([comp](const std::string&) {
        if (comp) comp->GetRewardValue();
      });
  });

  // The right-hand switches.
  const engine::Ref<GameObject> shopPage(panel.shopPage), customPage(panel.customizationPage), bankPage(panel.bankPage);
  // Takes 0 for the shop, 1 for customization and 2 for the bank. Each page is set from one
  // comparison, so exactly one is active afterwards, and the same number moves the highlight.
  auto showPage = [shopPage, customPage, bankPage](int which) {
    if (shopPage) shopPage->SetActive(which == 0);
    if (customPage) customPage->SetActive(which == 1);
    if (bankPage) bankPage->SetActive(which == 2);
    if (SelectedShopTabCatagory* tabs = SelectedShopTabCatagory::Instance.get()) tabs->SelectedTab(which);
  };
  click(panel.Shop, [showPage] { showPage(0); });
  click(panel.Customization, [showPage] { showPage(1); });
  click(L.bankButton, [showPage] { showPage(2); });
  const engine::Ref<CustomizationPage> pg(pages);
  click(L.expansionsTab, [pg] {
    if (pg) pg->SelectedTab(0);
  });
  click(L.licencesTab, [pg] {
    if (pg) pg->SelectedTab(1);
  });
  // Leaving the computer empties the basket and the tabs, as closing the shop page does.
  click(panel.TurnOff, [comp, showPage] {
    // The basket and tabs are dealt with first, then page 0 is selected so that the computer next
    // opens on the shop page whichever page was left.
    if (comp) comp->OpenShop(false);
    showPage(0);
    if (SelectedShopTabCatagory* tabs = SelectedShopTabCatagory::Instance.get()) tabs->WatchAdInterstitial();
  });
  // The top bar's X (the tutorial points at it after the first order) closes as turning off does.
  if (Button* cross = panel.computerCrossBtn ? panel.computerCrossBtn->GetComponent<Button>() : nullptr) {
    // Invokes the whole click event of TurnOff instead of repeating its steps, so the X also runs
    // listeners that other code has added to that button.
    const engine::Ref<Button> off(panel.TurnOff);
    click(cross, [off] {
      if (off) off->onClick.Invoke();
    });
  }
  const engine::Ref<GameObject> computerPanel(panel.PanelComputer);
  // Used by both the close button and Done, which therefore act alike: the painter goes back
  // first, then the computer panel reappears. The painter is looked up at the time of the click,
  // inactive ones included.
  auto backToComputer = [computerPanel] {
    if (auto* paint = GameObject::FindObjectOfType<ToviCustomColor>(true)) paint->BackOriginal();
    if (computerPanel) computerPanel->SetActive(true);
  };
  click(colour.colorizeCloseButton, backToComputer);
  click(L.colourDone, backToComputer);
}

}  // namespace

// The controller is made first because the later helpers store or call it. The tabs must be bound
// before the buttons are wired, since WireScreenButtons reads the COMP list filled by
// BindCatalogueTabs, and the order manager and the pages must exist by then too. Call it once per
// built screen: each call adds new components and listeners.
void WireComputerScreen(const ComputerScreenLayout& L, const ComputerPanelLayout& panel,
                        const ColourPanelLayout& colour, const PrefabSet& prefabs, ToviController* controller) {
  if (!panel.PanelComputer) return;
  const Catalogue* catalogue = Catalogue::instance();
  ComputerController* computer = AddComputerController(L, panel, prefabs, catalogue);
  SelectedCatagory* highlights = BindCatalogueTabs(L, panel, prefabs, computer);
  OrderManager* orders = AddOrderManager(L, panel, controller);
  CustomizationPage* pages = AddExpansionEntries(L, panel, catalogue, computer);
  AddLicences(L, catalogue, computer);
  WireColourSliders(L, panel, colour);
  WireScreenButtons(L, panel, colour, computer, highlights, orders, pages);
}

}  // namespace game
