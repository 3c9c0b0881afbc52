#include "game/computer/ComputerScreenBuilder.h"

#include <string>

#include "engine/audio/AudioSource.h"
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
#include "game/scenes/HudBuilder.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/ShopBuilder.h"
#include "game/settings/SliderMods.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/Catalogue.h"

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

constexpr vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kCenter{0.5f, 0.5f}, kLeft{0, 0.5f}, kRight{1, 0.5f}, kBottom{0.5f, 0};

const vec4 kScreen{0.9f, 0.93f, 0.97f, 1};  // the monitor's page colour
const vec4 kCard{1, 1, 1, 1};
const vec4 kLine{0.82f, 0.86f, 0.92f, 1};
const vec4 kShade{0.08f, 0.1f, 0.16f, 0.8f};

Text* Caption(engine::Scene& s, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
              std::string text, float fontSize, vec4 colour, UiTextAlign align, bool bold = false) {
  GameObject* g = Node(s, name, parent);
  Rect(g)->Place(anchor, pos, size);
  Text* t = g->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = colour;
  t->alignment = align;
  t->bold = bold;
  t->wrap = false;
  return t;
}

GameObject* Hint(engine::Scene& s, Transform* parent) {
  GameObject* h = Node(s, "Hint", parent);
  Rect(h)->Place(kTop, {0, 84}, {60, 76});
  Fill(h, kYellow)->sprite = "marker";
  h->SetActive(false);
  return h;
}

// A scroll view filling `parent` (inset) whose content grows downward with its children.
struct Scroll {
  engine::ScrollRect* view = nullptr;
  GameObject* content = nullptr;
};
Scroll MakeScroll(engine::Scene& s, const std::string& name, Transform* parent, vec2 insetMin, vec2 insetMax) {
  GameObject* g = Node(s, name, parent);
  Rect(g)->Stretch(insetMin, insetMax);
  Fill(g, vec4(1, 1, 1, 0), 0, true);  // catches drags between the cards
  g->AddComponent<engine::RectMask2D>();
  GameObject* content = Node(s, "Content", g->transform());
  auto* rt = Rect(content);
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

engine::VerticalLayoutGroup* Column(GameObject* g, float spacing, vec4 padding = vec4(0.f)) {
  auto* col = g->AddComponent<engine::VerticalLayoutGroup>();
  col->spacing = spacing;
  col->padding = padding;
  col->childControlWidth = true;
  col->childForceExpandWidth = true;
  col->childAlignment = UiTextAlign::UpperCenter;
  return col;
}

// ---- the catalogue card template ----
GameObject* CardTemplate(engine::Scene& s, Transform* content) {
  GameObject* card = Node(s, "ItemCard", content);
  Rect(card)->sizeDelta = {250, 372};
  Fill(card, kCard, 20);
  GameObject* iconBack =
      Panel(s, "IconBack", card->transform(), kTop, {0, -12}, {226, 150}, vec4(0.94f, 0.96f, 0.99f, 1), 16);
  (void)iconBack;
  GameObject* image = Node(s, "Item Image", card->transform());
  Rect(image)->Place(kTop, {0, -18}, {276, 276});  // drawn at half scale
  Fill(image, kWhite, 20);
  Caption(s, "Item Name", card->transform(), kTop, {0, -170}, {236, 34}, "NAME", 24, kInk, UiTextAlign::MiddleCenter,
          true);
  Text* desc = Caption(s, "ItemDescription", card->transform(), kTop, {0, -204}, {228, 46}, "", 16, kInkSoft,
                       UiTextAlign::UpperCenter);
  desc->wrap = true;
  Caption(s, "CostCaption", card->transform(), kTopLeft, {14, -254}, {110, 22}, "UNIT COST", 15, kInkSoft,
          UiTextAlign::MiddleLeft, true);
  Caption(s, "MarketCaption", card->transform(), kTopRight, {-14, -254}, {110, 22}, "MARKET", 15, kInkSoft,
          UiTextAlign::MiddleRight, true);
  Caption(s, "UnitPrice", card->transform(), kTopLeft, {14, -276}, {110, 30}, "$0", 26, kInk, UiTextAlign::MiddleLeft,
          true);
  Caption(s, "MarketPrice", card->transform(), kTopRight, {-14, -276}, {110, 30}, "$0", 26, kGreenDark,
          UiTextAlign::MiddleRight, true);
  // Quantity counter: "-", "+" and the number, in that order.
  GameObject* adding = Node(s, "Adding", card->transform());
  Rect(adding)->Place(kBottomLeft, {12, 12}, {110, 54});
  RoundButton(s, "-", adding->transform(), kLeft, {0, 0}, 40, kBlue, "-", 30);
  RoundButton(s, "+", adding->transform(), kRight, {0, 0}, 40, kBlue, "+", 30);
  GameObject* field = Panel(s, "Quantity", adding->transform(), kCenter, {0, 0}, {30, 44}, vec4(1, 1, 1, 0), 8);
  auto* input = field->AddComponent<engine::InputField>();
  Text* qt = Label(s, "Text", field->transform(), "0", 28, kInk, UiTextAlign::MiddleCenter, true);
  input->textComponent = qt;
  input->contentType = engine::InputContentType::IntegerNumber;
  input->characterLimit = 1;
  input->SetTextWithoutNotify("0");
  // The add button: child 0 its price label, child 1 a tutorial hint.
  Button* add = PillButton(s, "AdToBasket", card->transform(), kBottomRight, {-12, 12}, {106, 54}, kGreen, "$0");
  Hint(s, add->gameObject()->transform());
  add->gameObject()->SetActive(false);
  // The lock a product shows until its licence is bought.
  GameObject* lock = Panel(s, "LevelLock", card->transform(), kCenter, {0, 0}, {250, 372}, kShade, 20);
  Caption(s, "LicenceText", lock->transform(), kBottom, {0, 16}, {230, 44}, "License 1", 32, kWhite,
          UiTextAlign::MiddleCenter, true);
  Caption(s, "Needs", lock->transform(), kBottom, {0, 60}, {230, 26}, "NEEDS", 18, vec4(1, 1, 1, 0.8f),
          UiTextAlign::MiddleCenter, true);
  GameObject* pad = Node(s, "Padlock", lock->transform());
  Rect(pad)->Place(kTop, {0, -34}, {90, 100});
  Panel(s, "Shackle", pad->transform(), kTop, {0, 0}, {54, 60}, kWhite, 27);
  Panel(s, "Hole", pad->transform(), kTop, {0, -14}, {30, 44}, kShade, 15);
  Panel(s, "Body", pad->transform(), kBottom, {0, 0}, {90, 62}, kGold, 12);
  lock->SetActive(false);
  card->SetActive(false);
  return card;
}

// ---- one row of a purchase list (licences, expansions) ----
struct OfferRow {
  GameObject* row = nullptr;
  Text* title = nullptr;
  Text* detail = nullptr;
  Text* level = nullptr;
  Text* price = nullptr;
  Button* buy = nullptr;
  GameObject* owned = nullptr;
};
OfferRow MakeOfferRow(engine::Scene& s, Transform* list, const std::string& name, const std::string& title,
                      const std::string& detail, vec4 accent) {
  OfferRow r;
  r.row = Node(s, name, list);
  Rect(r.row)->sizeDelta = {0, 112};
  Fill(r.row, kCard, 18);
  Panel(s, "Accent", r.row->transform(), kLeft, {0, 0}, {14, 112}, accent, 7);
  r.title = Caption(s, "Title", r.row->transform(), kTopLeft, {34, -14}, {700, 40}, title, 32, kInk,
                    UiTextAlign::MiddleLeft, true);
  r.detail = Caption(s, "Detail", r.row->transform(), kTopLeft, {34, -60}, {760, 34}, detail, 22, kInkSoft,
                     UiTextAlign::MiddleLeft);
  r.level = Caption(s, "Level", r.row->transform(), kRight, {-470, 0}, {380, 40}, "", 24, kInkSoft,
                    UiTextAlign::MiddleRight, true);
  r.price = Caption(s, "Price", r.row->transform(), kRight, {-230, 0}, {200, 50}, "", 36, kGreenDark,
                    UiTextAlign::MiddleRight, true);
  r.buy = PillButton(s, "BtnShop", r.row->transform(), kRight, {-24, 0}, {180, 76}, kOrange, "BUY");
  r.owned = Panel(s, "Owned", r.row->transform(), kRight, {-24, 0}, {200, 76}, kGreen, 38);
  Label(s, "Text", r.owned->transform(), "OWNED", 32, kWhite, UiTextAlign::MiddleCenter, true);
  r.owned->SetActive(false);
  return r;
}

GameObject* Toast(engine::Scene& s, Transform* parent, const std::string& name, const std::string& text, vec4 colour) {
  GameObject* t = Panel(s, name, parent, kBottom, {-150, 70}, {760, 90}, colour, 45);
  Label(s, "Text", t->transform(), text, 36, kWhite, UiTextAlign::MiddleCenter, true);
  t->SetActive(false);
  return t;
}

GameObject* HighlightUnder(engine::Scene& s, Button* b) {
  GameObject* h = Node(s, "Selected", b->gameObject()->transform());
  Rect(h)->Place(kBottom, {0, -12}, {0, 8});
  Rect(h)->anchorMin = {0.1f, 0};
  Rect(h)->anchorMax = {0.9f, 0};
  Fill(h, kYellow, 4);
  h->SetActive(false);
  return h;
}

}  // namespace

ComputerScreenLayout BuildComputerScreen(engine::Scene& s, const HudLayout& hud, const PrefabSet& prefabs,
                                         const Catalogue& catalogue, ToviController* controller) {
  ComputerScreenLayout L;
  if (!hud.PanelComputer || !hud.shopPage || !hud.customizationPage || !hud.bankPage) return L;
  auto* computer = hud.PanelComputer->AddComponent<ComputerController>();
  L.computer = computer;
  computer->crossBtn = hud.computerCrossBtn;
  if (hud.computerBgRef) computer->bgRef = hud.computerBgRef->GetComponent<engine::RectTransform>();
  computer->PanelShop = hud.shopPage;
  computer->PanelCustomize = hud.customizationPage;
  if (const ShopItem* small = prefabs.Item(catalogue.tutorialSmallBox)) computer->singleShopItem = *small;
  if (const ShopItem* big = prefabs.Item(catalogue.tutorialBigBox)) computer->singleBigBoxShopItem = *big;

  // Page titles move to the top-left corner of each page.
  for (GameObject* page : {hud.shopPage, hud.customizationPage, hud.bankPage}) {
    if (Transform* c = page->transform()->Find("Caption")) {
      Rect(c->gameObject())->Place(kTopLeft, {28, -14}, {700, 50});
      if (auto* t = c->gameObject()->GetComponent<Text>()) {
        t->fontSize = 34;
        t->alignment = UiTextAlign::MiddleLeft;
      }
    }
    if (auto* img = page->GetComponent<engine::Image>()) img->color = kScreen;
  }

  // Notices raised on the computer ("MAX ORDER 5 ITEMS", "NO ENOUGH MONEY") show above its screen.
  if (hud.NotificationPref && hud.canvas)
    if (Transform* list = hud.NotificationPref->transform()->parent()) {
      list->SetParent(hud.canvas->transform(), false);
      list->SetAsLastSibling();
    }

  // ---- shop page: catalogue on the left, basket and deliveries on the right ----
  Transform* shop = hud.shopPage->transform();
  L.catalogue = Node(s, "Catalogue", shop);
  Rect(L.catalogue)->Stretch({16, 16}, {476, 70});
  GameObject* tabBar = Node(s, "CategoryTabs", L.catalogue->transform());
  Rect(tabBar)->Place(kTopLeft, {8, 0}, {1080, 72});
  auto* highlights = L.catalogue->AddComponent<SelectedCatagory>();
  GameObject* tabsRoot = Node(s, "CatalogueTabs", L.catalogue->transform());
  Rect(tabsRoot)->Stretch({0, 0}, {0, 84});
  static const vec4 kTabColours[] = {kPink, kBlue, kOrange, kPurple, kTeal};
  for (std::size_t i = 0; i < prefabs.tabs.size(); ++i) {
    const std::string name = i < prefabs.tabNames.size() ? prefabs.tabNames[i] : "Tab" + std::to_string(i);
    std::string upper = name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    Button* b = PillButton(s, "Tab" + name, tabBar->transform(), kLeft, {static_cast<float>(i) * 250.f, 0}, {236, 66},
                           kTabColours[i % 5], upper);
    highlights->selectedSprites.emplace_back(HighlightUnder(s, b));
    L.categoryButtons.push_back(b);
    Scroll sc = MakeScroll(s, name, tabsRoot->transform(), {0, 0}, {0, 0});
    auto* grid = sc.content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {250, 372};
    grid->spacing = {16, 16};
    grid->padding = {8, 8, 8, 8};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 4;
    CardTemplate(s, sc.content->transform());
    sc.view->gameObject()->SetActive(false);
    auto* tab = GameObject::Create("Tab" + std::to_string(i) + "Controller", tabsRoot->transform())
                    ->AddComponent<ComputerButtons>();
    tab->ControllerCOMP = computer;
    tab->ScroolView = sc.view;
    tab->ContentContainer = sc.content->transform();
    tab->Items = prefabs.tabs[i];
    tab->tabButton = b;
    computer->COMP.emplace_back(tab);
  }
  // A locked card's extra overlay (kept hidden on every card).
  computer->LockPanel = Node(s, "LockPanel", hud.PanelComputer->transform());
  computer->LockPanel->SetActive(false);

  // Basket.
  L.basket = Panel(s, "PanelBasket", shop, kTopRight, {-16, -16}, {444, 500}, kCard, 22);
  computer->PanelBasket = L.basket;
  Caption(s, "Title", L.basket->transform(), kTopLeft, {22, -12}, {300, 44}, "BASKET", 32, kInk,
          UiTextAlign::MiddleLeft, true);
  Caption(s, "Limit", L.basket->transform(), kTopRight, {-22, -12}, {200, 44}, "UP TO 5 LINES", 18, kInkSoft,
          UiTextAlign::MiddleRight, true);
  GameObject* rows = Node(s, "Rows", L.basket->transform());
  Rect(rows)->Stretch({16, 170}, {16, 64});
  Column(rows, 6);
  GameObject* row = Panel(s, "BasketRow", rows->transform(), kTop, {0, 0}, {0, 46}, vec4(0.94f, 0.96f, 0.99f, 1), 12);
  Caption(s, "Name", row->transform(), kLeft, {14, 0}, {290, 40}, "", 22, kInk, UiTextAlign::MiddleLeft, true);
  Caption(s, "Cost", row->transform(), kRight, {-14, 0}, {110, 40}, "", 22, kGreenDark, UiTextAlign::MiddleRight, true);
  row->SetActive(false);
  computer->BasketSall = row;
  GameObject* rule = Panel(s, "Rule", L.basket->transform(), kBottom, {0, 156}, {412, 3}, kLine, 1);
  (void)rule;
  Caption(s, "TotalCaption", L.basket->transform(), kBottomLeft, {22, 104}, {160, 44}, "TOTAL", 26, kInkSoft,
          UiTextAlign::MiddleLeft, true);
  Text* total = Caption(s, "TotalPrice", L.basket->transform(), kBottomRight, {-22, 104}, {260, 48}, "", 38, kInk,
                        UiTextAlign::MiddleRight, true);
  total->richText = true;
  computer->TotalPrice = total;
  L.clearButton = PillButton(s, "ClearBasket", L.basket->transform(), kBottomLeft, {16, 16}, {160, 76}, kRed, "CLEAR");
  L.orderButton = PillButton(s, "OrderBtn", L.basket->transform(), kBottomRight, {-16, 16}, {240, 76}, kGreen, "ORDER");
  Hint(s, L.orderButton->gameObject()->transform());
  computer->ClearBasket = L.clearButton->gameObject();
  computer->OrderBtn = L.orderButton->gameObject();
  computer->ClearAllBasket();

  // Deliveries: one row per paid box, the running one counting down, with the energy a skip costs.
  L.deliveries = Panel(s, "Deliveries", shop, kBottomRight, {-16, 16}, {444, 358}, kCard, 22);
  Caption(s, "Title", L.deliveries->transform(), kTopLeft, {22, -10}, {300, 44}, "DELIVERIES", 30, kInk,
          UiTextAlign::MiddleLeft, true);
  Caption(s, "SkipCaption", L.deliveries->transform(), kTopRight, {-22, -10}, {160, 44}, "SKIP", 20, kInkSoft,
          UiTextAlign::MiddleRight, true);
  GameObject* timers = Node(s, "timerParent", L.deliveries->transform());
  Rect(timers)->Stretch({16, 100}, {130, 58});
  Column(timers, 6);
  GameObject* energies = Node(s, "energyParent", L.deliveries->transform());
  Rect(energies)->Place(kTopRight, {-16, -58}, {104, 200});
  Column(energies, 6);
  GameObject* templates = Node(s, "DeliveryTemplates", L.deliveries->transform());
  templates->SetActive(false);
  GameObject* timerRow =
      Panel(s, "OrderTimer", templates->transform(), kTop, {0, 0}, {0, 40}, vec4(0.94f, 0.96f, 0.99f, 1), 10);
  Caption(s, "Name", timerRow->transform(), kLeft, {12, 0}, {200, 36}, "", 20, kInk, UiTextAlign::MiddleLeft, true);
  Caption(s, "Time", timerRow->transform(), kRight, {-12, 0}, {96, 36}, "WAITING", 20, kBlue, UiTextAlign::MiddleRight,
          true);
  GameObject* energyRow =
      Panel(s, "OrderEnergy", templates->transform(), kTop, {0, 0}, {0, 40}, vec4(0.2f, 0.56f, 0.9f, 0.14f), 10);
  Caption(s, "Glyph", energyRow->transform(), kLeft, {10, 0}, {30, 36}, "E", 20, kBlue, UiTextAlign::MiddleCenter,
          true);
  Caption(s, "Value", energyRow->transform(), kRight, {-12, 0}, {60, 36}, "-", 22, kInk, UiTextAlign::MiddleRight,
          true);
  L.skipByEnergy =
      PillButton(s, "SkipByEnergy", L.deliveries->transform(), kBottomLeft, {16, 16}, {200, 72}, kBlue, "SKIP: ENERGY");
  L.skipByAd = PillButton(s, "SkipByAd", L.deliveries->transform(), kBottomRight, {-16, 16}, {200, 72}, kPurple,
                          "SKIP: WATCH AD");
  for (Button* b : {L.skipByEnergy, L.skipByAd})
    if (auto* t = b->gameObject()->GetComponentInChildren<Text>(true)) t->fontSize = 24;
  GameObject* managerObject = GameObject::Create("OrderManager", hud.PanelComputer->transform()->parent());
  L.orders = managerObject->AddComponent<OrderManager>();
  L.orders->toviController = controller;
  L.orders->orderTimerPrefab = timerRow;
  L.orders->timerParent = timers->transform();
  L.orders->energyTextPrefab = energyRow;
  L.orders->energyParent = energies->transform();

  // Refusal toasts over the whole screen.
  Transform* bg = hud.computerBg ? hud.computerBg->transform() : hud.PanelComputer->transform();
  computer->notEnoughMoneyShopToast = Toast(s, bg, "notEnoughMoneyShopToast", "NOT ENOUGH MONEY FOR THIS ORDER", kRed);
  computer->notEnoughMoneyToast = Toast(s, bg, "notEnoughMoneyToast", "NOT ENOUGH MONEY", kRed);
  computer->levelReachToast = Toast(s, bg, "levelReachToast", "REACH A HIGHER STORE LEVEL FIRST", kOrange);

  // ---- customisation page: expansions and licences ----
  Transform* custom = hud.customizationPage->transform();
  auto* pages = hud.customizationPage->AddComponent<CustomizationPage>();
  GameObject* customTabs = Node(s, "Tabs", custom);
  Rect(customTabs)->Place(kTopRight, {-16, -12}, {600, 66});
  L.expansionsTab =
      PillButton(s, "ExpansionsTab", customTabs->transform(), kLeft, {0, 0}, {280, 62}, kTeal, "EXPANSIONS");
  L.licencesTab = PillButton(s, "LicencesTab", customTabs->transform(), kRight, {0, 0}, {280, 62}, kPurple, "LICENCES");
  pages->selectedSprites = {HighlightUnder(s, L.expansionsTab), HighlightUnder(s, L.licencesTab)};
  computer->alertLicense =
      Panel(s, "alertLicense", L.licencesTab->gameObject()->transform(), kTopRight, {6, 10}, {30, 30}, kRed, 15);

  Scroll expansionList = MakeScroll(s, "ExpansionsPage", custom, {16, 16}, {16, 92});
  Column(expansionList.content, 12, vec4(4, 4, 4, 4));
  auto* expansions = expansionList.view->gameObject()->AddComponent<ExpansionManager>();
  L.expansions = expansions;
  auto addEntry = [&](const ExpansionDef& def, bool colour) {
    OfferRow r = MakeOfferRow(s, expansionList.content->transform(),
                              colour ? std::string("ColourEntry") : "Expansion" + std::to_string(def.number), def.name,
                              def.description, colour ? kPink : kTeal);
    r.level->text = "STORE LEVEL " + FormatIntText(def.storeLevel);
    r.price->text = "$" + FormatIntText(def.price);
    auto* entry = r.row->AddComponent<ToviCustomize>();
    entry->ComputerController = computer;
    entry->LevelTarget = def.storeLevel;
    entry->Price = def.price;
    entry->BtnShop = r.buy->gameObject();
    entry->priceText = r.price->gameObject();
    entry->UnlockText = r.owned;
    entry->CustomizePage = hud.customizationPage;
    entry->IsColorize = colour;
    bool* flags[8] = {&entry->ExpandOne,  &entry->ExpandTwo, &entry->ExpandThree, &entry->ExpandFour,
                      &entry->ExpandFive, &entry->ExpandSix, &entry->ExpandSeven, &entry->ExpandEight};
    if (!colour && def.number >= 1 && def.number <= 8) *flags[def.number - 1] = true;
    if (colour)
      if (auto* t = r.buy->gameObject()->GetComponentInChildren<Text>(true)) t->text = "PAINT";
    const engine::Ref<ToviCustomize> e(entry);
    r.buy->onClick.AddListener([e] {
      if (e) e->BuyBtnPressed();
    });
    return entry;
  };
  addEntry(catalogue.colour, true);
  for (const ExpansionDef& def : catalogue.expansions) expansions->expansionsList.emplace_back(addEntry(def, false));

  Scroll licenceList = MakeScroll(s, "LicencesPage", custom, {16, 16}, {16, 92});
  Column(licenceList.content, 12, vec4(4, 4, 4, 4));
  auto* licences = licenceList.view->gameObject()->AddComponent<LicenseManager>();
  L.licences = licences;
  licences->computerController = computer;
  for (const LicenceDef& def : catalogue.licences) {
    std::string products;
    for (const ProductDef* p : catalogue.All())
      if (p->licence == def.id) products += (products.empty() ? "" : ", ") + p->name;
    if (products.size() > 70) products = products.substr(0, 67) + "...";
    OfferRow r = MakeOfferRow(s, licenceList.content->transform(), "Licence" + std::to_string(def.id),
                              "LICENCE " + std::to_string(def.id) + ": " + def.name, products, kPurple);
    auto* entry = r.row->AddComponent<Lisence>();
    entry->liceneUnlockLevelText = r.level;
    entry->licensePriceText = r.price;
    entry->button = r.buy;
    entry->unlockedText = r.owned;
    entry->ID = def.id;
    const engine::Ref<Lisence> e(entry);
    r.buy->onClick.AddListener([e] {
      if (e) e->onClick();
    });
    licences->licenses.emplace_back(entry);
    game::LicenseData data;
    data.licenseId = def.id;
    data.licensePrice = def.price;
    data.licenseUnlockNumber = def.storeLevel;
    licences->licenseDatas.push_back(data);
  }
  pages->pages = {expansionList.view->gameObject(), licenceList.view->gameObject()};
  pages->SelectedTab(0);

  // ---- bank page: cash for a watched advertisement ----
  L.rewardButton = PillButton(s, "WatchAdForCash", hud.bankPage->transform(), kCenter, {0, -60}, {560, 110}, kGreen,
                              "WATCH AN AD: +$200");
  Caption(s, "BankNote", hud.bankPage->transform(), kCenter, {0, 60}, {1000, 60}, "Short of money for an order?", 36,
          kInkSoft, UiTextAlign::MiddleCenter, true);

  // ---- the right-hand switches: highlights and the bank ----
  if (hud.computerBg) {
    auto* top = hud.computerBg->AddComponent<SelectedShopTabCatagory>();
    for (Button* b : {hud.Shop, hud.Customization})
      top->selectedSprites.emplace_back(b ? HighlightUnder(s, b) : nullptr);
    L.bankButton =
        PillButton(s, "Bank", hud.computerBg->transform(), kRight, {-30, -160}, {240, 110}, kGreenDark, "BANK");
    top->selectedSprites.emplace_back(HighlightUnder(s, L.bankButton));
    if (hud.Customization)
      computer->alertCustomization = Panel(s, "alertCustomization", hud.Customization->gameObject()->transform(),
                                           kTopRight, {6, 10}, {30, 30}, kRed, 15);
  }

  // ---- colour editor: a strip along the bottom, so the shop shows the new colour behind it ----
  if (hud.PanelColorize && controller) {
    if (auto* backdrop = hud.PanelColorize->GetComponent<engine::Image>()) backdrop->color = vec4(0.f);
    Transform* card = hud.PanelColorize->transform()->childCount() > 0 ? hud.PanelColorize->transform()->GetChild(0)
                                                                       : hud.PanelColorize->transform();
    Rect(card->gameObject())->Place(kBottom, {0, 24}, {1240, 470});
    static const char* kNames[3] = {"ValueR", "ValueG", "ValueB"};
    static const char* kLetters[3] = {"R", "G", "B"};
    static const vec4 kChannel[3] = {kRed, kGreen, kBlue};
    static const SliderMods::Mode kModes[3] = {SliderMods::Mode::ColorR, SliderMods::Mode::ColorG,
                                               SliderMods::Mode::ColorB};
    engine::Slider* sliders[3] = {};
    for (int i = 0; i < 3; ++i) {
      const float y = -170.f - 80.f * static_cast<float>(i);
      Caption(s, std::string(kLetters[i]) + "Caption", card, kTopLeft, {60, y}, {60, 50}, kLetters[i], 40, kChannel[i],
              UiTextAlign::MiddleCenter, true);
      GameObject* g = Panel(s, kNames[i], card, kTopLeft, {150, y - 7}, {700, 36}, kLine, 18);
      g->GetComponent<engine::Image>()->raycastTarget = true;
      GameObject* fill = Panel(s, "Fill", g->transform(), kLeft, {0, 0}, {0, 36}, kChannel[i], 18);
      auto* fillRect = Rect(fill);
      fillRect->anchorMin = {0, 0};
      fillRect->anchorMax = {0, 1};
      fillRect->sizeDelta = {0, 0};
      GameObject* area = Node(s, "HandleArea", g->transform());
      Rect(area)->Stretch({28, 0}, {28, 0});
      GameObject* handle = Panel(s, "Handle", area->transform(), kLeft, {0, 0}, {56, 56}, kWhite, 28);
      Panel(s, "Dot", handle->transform(), kCenter, {0, 0}, {24, 24}, kChannel[i], 12);
      auto* slider = g->AddComponent<engine::Slider>();
      slider->fillRect = fillRect;
      slider->handleRect = Rect(handle);
      slider->SetMinValue(0.f);
      slider->SetMaxValue(1.f);
      const std::string key = ToviRef::ColorChannel("rgb"[i]);
      slider->SetValueWithoutNotify(engine::PreferenceStore::Instance().GetFloat(key, 0.f));
      g->AddComponent<SliderMods>()->Manager = kModes[i];
      slider->onValueChanged.AddListener([key](float v) { engine::PreferenceStore::Instance().SetFloat(key, v); });
      sliders[i] = slider;
    }
    Caption(s, "SwatchCaption", card, kTopRight, {-60, -150}, {260, 30}, "NEW COLOUR", 22, kInkSoft,
            UiTextAlign::MiddleCenter, true);
    GameObject* swatch = Panel(s, "Swatch", card, kTopRight, {-60, -186}, {260, 124}, kWhite, 24);
    if (auto* paint = GameObject::FindObjectOfType<ToviCustomColor>(true)) {
      paint->ValueR = sliders[0];
      paint->ValueG = sliders[1];
      paint->ValueB = sliders[2];
      paint->editorPanel = hud.PanelColorize;
      paint->ComputePanel = hud.PanelComputer;
      paint->WorkCustomizePanel = hud.customizationPage;
      paint->swatch = swatch->GetComponent<engine::Image>();
    }
    L.colourDone = PillButton(s, "Done", card, kBottomRight, {-60, 30}, {260, 90}, kGreen, "DONE");
  }
  return L;
}

void WireComputerScreen(const ComputerScreenLayout& L, const HudLayout& hud, const ShopLayout& /*shop*/,
                        ToviController* controller) {
  ComputerController* computer = L.computer;
  if (!computer) return;
  const engine::Ref<ComputerController> c(computer);
  const engine::Ref<ToviController> hub(controller);
  auto click = [](Button* b, std::function<void()> f) {
    if (b) b->onClick.AddListener(std::move(f));
  };

  // Category tabs: show the tab's cards, the basket and the highlight.
  auto* highlights = L.catalogue ? L.catalogue->GetComponent<SelectedCatagory>() : nullptr;
  const engine::Ref<SelectedCatagory> hl(highlights);
  for (std::size_t i = 0; i < L.categoryButtons.size() && i < computer->COMP.size(); ++i) {
    const engine::Ref<ComputerButtons> tab(computer->COMP[i]);
    const int index = static_cast<int>(i);
    click(L.categoryButtons[i], [c, tab, hl, index] {
      if (!c || !tab) return;
      for (ComputerButtons* t : c->COMP)
        if (t && t->ScroolView) t->ScroolView->gameObject()->SetActive(false);
      if (tab->ScroolView) tab->ScroolView->gameObject()->SetActive(true);
      c->OpenShop(true);
      if (c->PanelBasket) c->PanelBasket->SetActive(true);
      if (hl) hl->UpdateSelectedCatagory(index);
      if (SelectedShopTabCatagory* top = SelectedShopTabCatagory::Instance.get()) top->SelectedTab(0);
    });
  }
  click(L.orderButton, [c] {
    if (c) c->PlaceBasketOrder();
  });
  click(L.clearButton, [c] {
    if (c) c->ClearAllBasket();
  });
  const engine::Ref<OrderManager> orders(L.orders);
  click(L.skipByEnergy, [orders] {
    if (orders) orders->CompleteCurrentOrderByEnergy();
  });
  click(L.skipByAd, [orders] {
    if (orders) orders->CompleteCurrentOrderByAd();
  });
  click(L.rewardButton, [c] {
    if (AdsManager* ads = AdsManager::Instance.get())
      ads->ShowRewardAd([c](const std::string&) {
        if (c) c->GetRewardValue();
      });
  });

  // The right-hand switches.
  const engine::Ref<GameObject> shopPage(hud.shopPage), customPage(hud.customizationPage), bankPage(hud.bankPage);
  auto showPage = [shopPage, customPage, bankPage](int which) {
    if (shopPage) shopPage->SetActive(which == 0);
    if (customPage) customPage->SetActive(which == 1);
    if (bankPage) bankPage->SetActive(which == 2);
    if (SelectedShopTabCatagory* top = SelectedShopTabCatagory::Instance.get()) top->SelectedTab(which);
  };
  click(hud.Shop, [showPage] { showPage(0); });
  click(hud.Customization, [showPage] { showPage(1); });
  click(L.bankButton, [showPage] { showPage(2); });
  auto* pages = hud.customizationPage ? hud.customizationPage->GetComponent<CustomizationPage>() : nullptr;
  const engine::Ref<CustomizationPage> pg(pages);
  click(L.expansionsTab, [pg] {
    if (pg) pg->SelectedTab(0);
  });
  click(L.licencesTab, [pg] {
    if (pg) pg->SelectedTab(1);
  });
  // Leaving the computer empties the basket and the tabs, as closing the shop page does.
  const engine::Ref<GameObject> panel(hud.PanelComputer);
  click(hud.TurnOff, [c, showPage] {
    if (c) c->OpenShop(false);
    showPage(0);
    if (SelectedShopTabCatagory* top = SelectedShopTabCatagory::Instance.get()) top->WatchAdInterstitial();
  });
  click(hud.colorizeCloseButton, [panel] {
    if (auto* paint = GameObject::FindObjectOfType<ToviCustomColor>(true)) paint->BackOriginal();
    if (panel) panel->SetActive(true);
  });
  click(L.colourDone, [panel] {
    if (auto* paint = GameObject::FindObjectOfType<ToviCustomColor>(true)) paint->BackOriginal();
    if (panel) panel->SetActive(true);
  });

  // Sounds of ordering.
  if (ToviAudioManager* sounds = GameObject::FindObjectOfType<ToviAudioManager>(true)) {
    auto source = [&](const char* name, const char* clip) {
      GameObject* g = GameObject::Create(name, sounds->gameObject()->transform());
      auto* a = g->AddComponent<engine::AudioSource>();
      a->clip = clip;
      return a;
    };
    if (!sounds->paymentCompleteAudioSource)
      sounds->paymentCompleteAudioSource = source("paymentCompleteAudioSource", "chime_up");
    if (!sounds->ProductArrivalAudioSource)
      sounds->ProductArrivalAudioSource = source("ProductArrivalAudioSource", "chime");
  }
}

}  // namespace game
