/*
 * Turns the catalogue into product cards, gathers the chosen products in a basket and converts a
 * paid basket into deliveries. Enabling the component pauses the game, rebuilds the cards and
 * clicks the first tab; closing the shop page empties the basket and destroys the cards. A card's
 * buttons lead through Plus, Minus and ShowAddButton to AddItemToBasket, which grows ModesData and
 * TotalPricePaid together for the order methods to consume. spawnItemsList and shopItemsList run
 * in parallel, so index i in both means the same card. The tutorial boxes take a separate path
 * past the basket, and timed steps come back through OnInvoke by name.
 */
#include "game/computer/ComputerController.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/InputField.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/computer/CardOrderLine.h"
#include "game/computer/ComputerButtons.h"
#include "game/computer/ComputerHooks.h"
#include "game/computer/Delivery.h"
#include "game/computer/TutorialDelivery.h"
#include "game/core/Notices.h"
#include "game/core/NumberFormat.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/player/ToviCharacter.h"
#include "game/progress/Money.h"
#include "game/progress/TutorialManager.h"
#include "game/progress/TutorialState.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/ShopCatalogue.h"
#include "game/stock/ToviBox.h"

using engine::GameObject;
using engine::Transform;
using Tovimont::DataType;
using Tovimont::ToviBackend;

namespace {

// Closes the text of the basket total, both for an empty basket and after a line is added, so the
// two displays look alike.
constexpr const char* kTotalTail = "<color=#14EE00>$</color>";

void SetActive(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// Lookups can be chained without checks in between: a null parent or a missing child gives null,
// which the other helpers here accept as well.
GameObject* Child(GameObject* g, std::string_view name) {
  if (!g) return nullptr;
  Transform* t = g->transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

// The sign is tested before the index becomes unsigned; otherwise -1 would turn into a huge
// position.
GameObject* ChildAt(GameObject* g, int i) {
  if (!g || i < 0 || i >= static_cast<int>(g->transform()->childCount())) return nullptr;
  return g->transform()->GetChild(static_cast<std::size_t>(i))->gameObject();
}

template <class T>
T* Comp(GameObject* g) {
  return g ? g->GetComponent<T>() : nullptr;
}

// Writes to the first Text found from g downwards, so callers may pass a button or another holder
// instead of the label itself. Without a Text nothing happens.
void SetText(GameObject* g, std::string s) {
  if (auto* t = g ? g->GetComponentInChildren<engine::Text>(true) : nullptr) t->text = std::move(s);
}

// Prices as a shopper reads them: up to seven significant digits, so a sum that float arithmetic
// leaves at 21.599998 shows as 21.6.
std::string PriceText(float v) {
  char buf[32];
  // General format drops trailing zeros and switches to exponent form from ten million up, where
  // 10000000 reads 1e+07. The result is not null-terminated, hence the string is built from the
  // end pointer.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
  return std::string(buf, r.ptr);
}

std::string Dollars(float v) { return "$" + PriceText(v); }

// The first run of decimal digits in a text, 0 if there is none.
int FirstDigits(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && !std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  long long n = 0;
  // Capping at a million on each digit keeps a long typed number from overflowing n or the int it
  // is returned as.
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
    n = std::min(n * 10 + (s[i] - '0'), 1000000LL);
  return static_cast<int>(n);
}

// True while the tutorial stands at the ordering step and that step's flag is still 0; with no
// TutorialManager it is false, so the hints stay hidden.
bool TutorialAtOrderStep() {
  const TutorialManager* t = TutorialManager::instance.get();
  return t && t->_currentTutorialState == TutorialState::OrderSomeItems &&
         TutorialFlag(TutorialState::OrderSomeItems) == 0;
}

// Relies on the card template's layout: under "Adding", child 0 is minus, child 1 is plus and
// child 2 is the number field. Reordering them breaks this lookup as well as AddCard and
// UpdateItemsLock.
engine::InputField* QuantityField(GameObject* card) {
  GameObject* adding = Child(card, "Adding");
  GameObject* field = ChildAt(adding, 2);
  return Comp<engine::InputField>(field);
}

// A level with no stored flag reads as 0, which AddCard treats as locked.
int LicenceOwned(int level) { return engine::PreferenceStore::Instance().GetInt(ToviRef::LicenseFlag(level), 0); }

}  // namespace

void ComputerController::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("PanelShop", PanelShop);
  v("PanelCustomize", PanelCustomize);
  v("PanelBasket", PanelBasket);
  v("ClearBasket", ClearBasket);
  v("OrderBtn", OrderBtn);
  v("BasketSall", BasketSall);
  v("LockPanel", LockPanel);
  v("LockLevel", LockLevel);
  v("COMP", COMP);
  v("OriginalNames", OriginalNames);
  v("TotalPrice", TotalPrice);
  v("TotalPricePaid", TotalPricePaid);
  v("productList", productList);
  v("spawningBoxNumber", spawningBoxNumber);
  v("spawnItemsList", spawnItemsList);
  v("crossBtn", crossBtn);
  v("bgRef", bgRef);
  v("notEnoughMoneyToast", notEnoughMoneyToast);
  v("levelReachToast", levelReachToast);
  v("notEnoughMoneyShopToast", notEnoughMoneyShopToast);
  v("alertCustomization", alertCustomization);
  v("alertLicense", alertLicense);
  v("tutorialSmallBoxRequests", tutorialSmallBoxRequests);
  v("tutorialBigBoxRequests", tutorialBigBoxRequests);
}

void ComputerController::Start() {
  // A store without DaysCounter counts as day 1 and leaves the overlay and close button as the
  // scene set them. From day 2 the overlay is centred and hidden, and the close button shows
  // without its hint.
  if (engine::PreferenceStore::Instance().GetInt("DaysCounter", 1) > 1) {
    if (bgRef) {
      bgRef->anchoredPosition = glm::vec2(0.f);
      bgRef->gameObject()->SetActive(false);
    }
    if (crossBtn) {
      crossBtn->SetActive(true);
      SetActive(ChildAt(crossBtn.get(), 1), false);
    }
  }
}

void ComputerController::OnEnable() {
  ToviController::currentGameState = GameState::GamePause;
  // The screen's balance shows the money as it is now.
  if (ToviController* c = ToviController::instance.get()) c->UpdateCash();
  // Emptied first because the component can be enabled many times; otherwise names would pile up.
  // OpenShop(false) writes these names back to the tabs' content objects.
  OriginalNames.clear();
  for (ComputerButtons* tab : COMP)
    if (tab && tab->ContentContainer) OriginalNames.push_back(tab->ContentContainer->gameObject()->name);
  // Cards left from an earlier visit (closed without leaving the shop page) would be doubled.
  DestroyCards();
  for (ComputerButtons* tab : COMP)
    if (tab) tab->SpawnItems();
  // SpawnList leaves the tab it has just filled on show, so after the loop the first tab is
  // selected by running its button's listeners, as a tap would.
  if (!COMP.empty() && COMP[0] && COMP[0]->tabButton) COMP[0]->tabButton->onClick.Invoke();
}

void ComputerController::OnDisable() { ToviController::currentGameState = GameState::GameRun; }

// Receives the names passed to Invoke in ShowToastFor and SpawnSingleBigBoxForTutorial. The
// strings must match those calls exactly; other names go to the base class.
bool ComputerController::OnInvoke(std::string_view method) {
  if (method == "HideShopToast") {
    SetActive(toastShown_.get(), false);
    return true;
  }
  if (method == "Delay") {
    Delay();
    return true;
  }
  return engine::Behaviour::OnInvoke(method);
}

// Shows a toast for 1.5 seconds. It is remembered in toastShown_ because the timed call carries a
// method name and no argument.
void ComputerController::ShowToastFor(engine::Ref<GameObject> toast) {
  if (!toast) return;
  toast->SetActive(true);
  toastShown_ = toast;
  Invoke("HideShopToast", 1.5);
}

// ---------------------------------------------------------------------------------------------
// Pages

void ComputerController::DestroyCards() {
  for (ComputerButtons* tab : COMP) {
    if (!tab || !tab->ContentContainer) continue;
    Transform* content = tab->ContentContainer.get();
    // Child 0 is the card template and must survive, since AddCard copies it. Counting down keeps
    // the remaining indices valid while children go: with four children, 3, 2 and 1 are destroyed.
    // An empty container skips the loop.
    for (std::size_t i = content->childCount(); i-- > 1;) engine::Destroy(content->GetChild(i)->gameObject());
  }
  // Both lists are cleared together to keep them parallel.
  spawnItemsList.clear();
  shopItemsList.clear();
}

// Opening just shows the panel, as the cards are made in OnEnable. Closing resets the page: basket
// emptied, content names restored, cards destroyed, lists scrolled back to the top and hidden.
void ComputerController::OpenShop(bool Mode) {
  SetActive(PanelShop.get(), Mode);
  if (Mode) return;
  ClearAllBasket();
  for (std::size_t i = 0; i < COMP.size() && i < OriginalNames.size(); ++i)
    if (COMP[i] && COMP[i]->ContentContainer) COMP[i]->ContentContainer->gameObject()->name = OriginalNames[i];
  DestroyCards();
  for (ComputerButtons* tab : COMP) {
    if (!tab || !tab->ScroolView) continue;
    tab->ScroolView->SetVerticalNormalizedPosition(1.f);
    tab->ScroolView->gameObject()->SetActive(false);
  }
  SetActive(PanelBasket.get(), false);
}

void ComputerController::OpenBasket() {
  if (PanelBasket) PanelBasket->SetActive(!PanelBasket->activeSelf());
}

void ComputerController::OpenCustomize(bool Mode) { SetActive(PanelCustomize.get(), Mode); }

// ---------------------------------------------------------------------------------------------
// Cards

void ComputerController::SpawnList(ComputerButtons* tab) {
  if (!tab) return;
  // Level 0 needs no purchase. Its flag has to be set before the cards are built, because AddCard
  // reads it to decide on the lock.
  engine::PreferenceStore::Instance().SetInt(ToviRef::LicenseFlag(0), 1);
  for (ComputerButtons* t : COMP) {
    if (!t || !t->ScroolView) continue;
    t->ScroolView->SetVerticalNormalizedPosition(1.f);
    t->ScroolView->gameObject()->SetActive(false);
  }
  // A tab whose object name contains a plus sign gets no cards, though its scroll view is still
  // shown.
  if (tab->gameObject()->name.find('+') == std::string::npos)
    for (const game::ShopItem& p : tab->Items) AddCard(tab, p);
  if (tab->ScroolView) tab->ScroolView->gameObject()->SetActive(true);
}

void ComputerController::AddCard(ComputerButtons* tab, const game::ShopItem& p) {
  Transform* content = tab->ContentContainer.get();
  if (!content || content->childCount() == 0) return;
  GameObject* tpl = content->GetChild(0)->gameObject();
  GameObject* card = engine::Instantiate(tpl, content);
  card->name = p.NameItem;  // each card reachable by its product
  card->transform()->SetLocalScale(tpl->transform()->localScale());
  // These two pushes belong together: UpdateItemsLock pairs card and product by index.
  spawnItemsList.emplace_back(card);
  shopItemsList.push_back(p);

  // Just the model is filled in here; ShowAddButton replaces the whole line once a quantity is
  // chosen.
  card->AddComponent<CardOrderLine>()->line.ModelTovi = p.OBJ;
  if (auto* img = Comp<engine::Image>(Child(card, "Item Image"))) {
    img->sprite = p.ImageIcon;
    img->gameObject()->transform()->SetLocalScale(glm::vec3(0.5f, 0.5f, 1.f));
  }
  SetText(Child(card, "Item Name"), p.NameItem);
  SetText(Child(card, "ItemDescription"), p.DescriptionItem);
  GameObject* add = Child(card, "AdToBasket");
  // A box holds 8 units, so at a unit price of 2.7 the button reads $21.6.
  SetText(ChildAt(add, 0), Dollars(p.PriceItem * 8.f));
  SetText(Child(card, "MarketPrice"), Dollars(p.MarketPrice));
  SetText(Child(card, "UnitPrice"), Dollars(p.PriceItem));
  if (LockPanel) {
    GameObject* lock = engine::Instantiate(LockPanel.get(), card->transform());
    // The copy takes the panel's own name because the lock is looked up by child name,
    // "LevelLock", below and in UpdateItemsLock.
    lock->name = LockPanel->name;
    lock->SetActive(false);
  }
  GameObject* adding = Child(card, "Adding");
  GameObject* minus = ChildAt(adding, 0);
  GameObject* plus = ChildAt(adding, 1);
  GameObject* input = ChildAt(adding, 2);
  // Products with AddToBasket set are sold one at a time: the counter is hidden, the add button
  // shows at once and its price is for one unit instead of eight.
  if (p.AddToBasket) {
    SetActive(adding, true);
    SetActive(minus, false);
    SetActive(plus, false);
    SetActive(input, false);
    SetActive(add, true);
    SetText(ChildAt(add, 0), Dollars(p.PriceItem));
  }
  // The listeners hold Refs and test them, so a click does nothing once the controller or card is
  // gone. Each also captures its own copy of the product and does not depend on the caller's
  // reference.
  const engine::Ref<ComputerController> me(this);
  const engine::Ref<GameObject> cardRef(card);
  if (auto* b = Comp<engine::Button>(minus))
    b->onClick.AddListener([me, cardRef, p] {
      if (me && cardRef) me->Minus(cardRef.get(), p);
    });
  if (auto* b = Comp<engine::Button>(plus))
    b->onClick.AddListener([me, cardRef, p] {
      if (me && cardRef) me->Plus(cardRef.get(), p);
    });
  if (auto* b = Comp<engine::Button>(add))
    b->onClick.AddListener([me, p] {
      if (!me) return;
      ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
      // A count of 0 marks a single unit rather than boxes. For products sold by the box,
      // ShowAddButton swaps this listener for one with the chosen count.
      me->AddItemToBasket(game::ManagerSpawning::FromProduct(p, 1), 0);
    });
  if (GameObject* lock = Child(card, "LevelLock")) {
    // Without the licence the card keeps its texts but loses its buttons and number field, and its
    // picture gives way to the LockLevel sprite if there is one.
    if (LicenceOwned(p.Level) == 0) {
      lock->SetActive(true);
      SetActive(minus, false);
      SetActive(plus, false);
      SetActive(add, false);
      SetActive(input, false);
      SetText(lock, "License " + FormatIntText(p.Level));
      lock->transform()->SetLocalScale({1.03f, 1.02f, 1.f});
      lock->transform()->SetLocalPosition(glm::vec3(0.f));
      if (LockLevel)
        if (auto* img = Comp<engine::Image>(Child(card, "Item Image"))) img->sprite = LockLevel->sprite;
    } else if (!p.AddToBasket) {
      lock->SetActive(false);
      SetActive(minus, true);
      SetActive(plus, true);
      SetActive(input, true);
    }
  }
  card->SetActive(true);
}

void ComputerController::ShowAddButton(GameObject* card, const game::ShopItem& p, int n, bool hints) {
  auto* holder = card->GetComponent<CardOrderLine>();
  if (!holder) holder = card->AddComponent<CardOrderLine>();
  // The line describes one box of 8 units; the number of boxes travels separately as n.
  holder->line = game::ManagerSpawning::FromProduct(p, 8);
  // Single-unit products keep the price and listener AddCard gave them.
  if (p.AddToBasket) return;
  GameObject* add = Child(card, "AdToBasket");
  if (!add) return;
  add->SetActive(true);
  SetText(ChildAt(add, 0), Dollars(p.PriceItem * static_cast<float>(n * 8)));
  auto* b = add->GetComponent<engine::Button>();
  if (!b) return;
  // Runs on every plus or minus press. Without the removal listeners would stack up, and one tap
  // would add a basket line for each earlier press.
  b->onClick.RemoveAllListeners();
  const engine::Ref<ComputerController> me(this);
  const engine::Ref<GameObject> cardRef(card), addRef(add);
  b->onClick.AddListener([me, cardRef, addRef, n, hints] {
    if (!me || !cardRef) return;
    // Plus passes hints as true, Minus as false. On the tap the add button's hint goes out and the
    // order button's hint lights up if the tutorial is at its order step.
    if (hints) {
      SetActive(ChildAt(addRef.get(), 1), false);
      if (me->OrderBtn) SetActive(ChildAt(me->OrderBtn.get(), 1), TutorialAtOrderStep());
    }
    const auto* holder = cardRef->GetComponent<CardOrderLine>();
    if (holder) me->AddItemToBasket(holder->line, n);
  });
}

void ComputerController::Plus(GameObject* card, const game::ShopItem& p) {
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  if (ToviCharacter* player = GameObject::FindObjectOfType<ToviCharacter>())
    SetActive(player->shopFirstHand.get(), false);
  GameObject* add = Child(card, "AdToBasket");
  SetActive(ChildAt(add, 1), TutorialAtOrderStep());
  engine::InputField* field = QuantityField(card);
  int n = field ? FirstDigits(field->text()) : 0;
  // An empty field counts as 0 and becomes 1; 4 becomes 5, and 5 stays 5.
  if (n < 5) n = n + 1;
  if (field) field->SetText(FormatIntText(n));
  if (n == 0) {
    SetActive(add, false);
    return;
  }
  ShowAddButton(card, p, n, true);
}

void ComputerController::Minus(GameObject* card, const game::ShopItem& p) {
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  engine::InputField* field = QuantityField(card);
  // Never drops below 0. Going from 1 to 0 hides the add button, so an order of no boxes cannot be
  // tapped.
  const int n = std::max((field ? FirstDigits(field->text()) : 0) - 1, 0);
  if (field) field->SetText(FormatIntText(n));
  if (n == 0) {
    SetActive(Child(card, "AdToBasket"), false);
    return;
  }
  ShowAddButton(card, p, n, false);
}

// Unlocks existing cards in place once their licence is owned, without rebuilding the list. The
// add button of a boxed product stays as it is until Plus chooses a quantity.
void ComputerController::UpdateItemsLock() {
  for (std::size_t i = 0; i < spawnItemsList.size() && i < shopItemsList.size(); ++i) {
    GameObject* card = spawnItemsList[i].get();
    const game::ShopItem& p = shopItemsList[i];
    if (!card || LicenceOwned(p.Level) != 1) continue;
    SetActive(Child(card, "LevelLock"), false);
    if (p.AddToBasket) continue;
    GameObject* adding = Child(card, "Adding");
    for (int c = 0; c < 3; ++c) SetActive(ChildAt(adding, c), true);
  }
}

// ---------------------------------------------------------------------------------------------
// Basket

void ComputerController::ClearAllBasket() {
  ModesData.clear();
  SetActive(ClearBasket.get(), false);
  SetActive(OrderBtn.get(), false);
  if (BasketSall) {
    // The template row is expected as child 0 of its parent; the children after it are destroyed.
    Transform* parent = BasketSall->transform()->parent();
    if (parent)
      for (std::size_t i = parent->childCount(); i-- > 1;) engine::Destroy(parent->GetChild(i)->gameObject());
  }
  TotalPricePaid = 0.f;
  if (TotalPrice) TotalPrice->text = std::string("$").append("0").append(kTotalTail);
}

void ComputerController::AddItemToBasket(const game::ManagerSpawning& line, int count) {
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  // Checked before anything changes, so a refused line leaves total and rows untouched. Lines are
  // not merged: adding the same product twice uses two of the five.
  if (ModesData.size() >= 5) {
    notices::Post({"MAX ORDER 5 ITEMS"});
    return;
  }
  const int boxes = count == 0 ? 1 : count;
  // Same sum as on the add button: 2.7 for a unit, 8 units and 3 boxes make 64.8, and the row
  // reads x24.
  const float cost = line.PriceValue * static_cast<float>(line.ItemsToSpawn) * static_cast<float>(boxes);
  TotalPricePaid += cost;
  if (BasketSall) {
    GameObject* tpl = BasketSall.get();
    tpl->SetActive(false);
    GameObject* row = engine::Instantiate(tpl, tpl->transform()->parent());
    row->transform()->SetLocalScale(tpl->transform()->localScale());
    row->SetActive(true);
    const int units = count == 0 ? line.ItemsToSpawn : line.ItemsToSpawn * count;
    SetText(ChildAt(row, 0), line.NameItem + " x" + FormatIntText(units));
    SetText(ChildAt(row, 1), Dollars(cost));
  }
  SetActive(ClearBasket.get(), true);
  SetActive(OrderBtn.get(), true);
  if (TotalPrice) TotalPrice->text = Dollars(TotalPricePaid) + kTotalTail;
  // The raw count is stored, so 0 survives and the order code has to read it as one box.
  ModesData.push_back({line, count});
}

void ComputerController::PlaceBasketOrder() {
  ToviAudioManager::Play(&ToviAudioManager::paymentCompleteAudioSource);
  AnalyticsManager::TriggerFirebaseEvent("PurchasedItemsForSale");
  SetActive(crossBtn.get(), true);
  using computerhooks::ObjectiveFlag;
  using computerhooks::SetObjectiveFlag;
  if (ObjectiveFlag("Buy2Products") == 0 && ObjectiveFlag("Perform4CheckOuts") == 1) {
    SetObjectiveFlag("Buy2Products", 1);
    computerhooks::ShowObjective("Perform8CheckOuts");
  }
  if (ObjectiveFlag("BuyMoreProducts") == 0 && ObjectiveFlag("Perform15CheckOuts") == 1) {
    auto& store = engine::PreferenceStore::Instance();
    SetObjectiveFlag("BuyMoreProducts", 1);
    // Starts the repeating checkout goal: its counter returns to 0 and its target grows by 2, from
    // the default 20 to 22 the first time.
    SetObjectiveFlag("PerformGenericCheckOuts", 0);
    store.SetInt("totalCheckOutsObjectiveGeneric", 0);
    store.SetFloat("CheckOutsObjectiveGenericTotal", store.GetFloat("CheckOutsObjectiveGenericTotal", 20.f) + 2.f);
    computerhooks::ShowObjective("PerformGenericCheckOuts");
  }
  SetActive(ChildAt(crossBtn.get(), 1), TutorialFlag(TutorialState::OrderSomeItems) == 0);

  ToviController* controller = ToviController::instance.get();
  const float cash = money::Cash();
  // Having exactly the total is enough. On refusal the basket stays, so the player can order again
  // later.
  if (cash < TotalPricePaid) {
    notices::Post({"NO ENOUGH MONEY"});
    ShowToastFor(notEnoughMoneyShopToast);
    return;
  }
  if (ModesData.empty() || !controller) return;
  // The deliveries on the way and the money paid for them are one write.
  engine::PreferenceStore::Batch batch("an order");
  productList.clear();
  // The largest box count sets the number of rounds, with 0 counting as 1.
  int rounds = 0;
  for (const BasketLine& l : ModesData) {
    productList.push_back(l.line.NameItem);
    rounds = std::max(rounds, l.count == 0 ? 1 : l.count);
  }
  // Round r carries the lines that want at least r boxes. Counts of 3, 1 and 0 give a first round
  // with three lines, then two rounds with the first line alone. Each line keeps its basket index
  // k, which matches its place in productList even when others are left out.
  for (int r = 1; r <= rounds; ++r) {
    std::vector<delivery::OrderedLine> lines;
    for (std::size_t k = 0; k < ModesData.size(); ++k)
      if ((ModesData[k].count == 0 ? 1 : ModesData[k].count) >= r)
        lines.push_back({ModesData[k].line, static_cast<int>(k)});
    delivery::Deliver(*controller, productList, lines, false);
  }
  // Has to run before the basket is cleared. Setting the flag inside the loop means a second
  // big-box line does not show the objective again.
  for (const BasketLine& l : ModesData)
    if (l.line.IsBigBox && ObjectiveFlag("PurchaseNewShelf") == 0 && ObjectiveFlag("Perform12CheckOuts") == 1) {
      SetObjectiveFlag("PurchaseNewShelf", 1);
      computerhooks::ShowObjective("Perform15CheckOuts");
    }
  // Copied because ClearAllBasket sets TotalPricePaid to 0, and Spend would then take nothing.
  const float total = TotalPricePaid;
  ClearAllBasket();
  money::Spend(total, Spending::Stock);
  batch.Commit();
  controller->UpdateEnergy();
}

void ComputerController::OrderBasket() {
  ToviController* controller = ToviController::instance.get();
  const float cash = money::Cash();
  if (cash < TotalPricePaid) {
    notices::Post({"NO ENOUGH MONEY"});
    return;
  }
  if (!controller) return;
  engine::PreferenceStore::Batch batch("an order");
  productList.clear();
  std::vector<delivery::OrderedLine> lines;
  for (std::size_t k = 0; k < ModesData.size(); ++k) {
    productList.push_back(ModesData[k].line.NameItem);
    lines.push_back({ModesData[k].line, static_cast<int>(k)});
  }
  // Zero or a negative spawningBoxNumber still means one run; each run delivers the full list of
  // lines.
  const int runs = spawningBoxNumber > 0 ? spawningBoxNumber : 1;
  for (int r = 0; r < runs; ++r) delivery::Deliver(*controller, productList, lines, false);
  const float total = TotalPricePaid;
  ClearAllBasket();
  money::Spend(total, Spending::Stock);
}

void ComputerController::GetRewardValue() { money::Reward(200.f); }

std::vector<const game::ShopItem*> ComputerController::AllProducts() const { return ShopCatalogue::All(); }

const game::ShopItem* ComputerController::FindProduct(std::string_view name) const { return ShopCatalogue::Find(name); }

namespace {

constexpr int kTutorialSmallUnits = 8;
constexpr int kTutorialBigUnits = 1;

// Returns null, with a warning, if the product has no name or there is no controller. Neither the
// basket nor the money is touched here.
engine::GameObject* DeliverForTutorial(const game::ShopItem& item, int units) {
  ToviController* controller = ToviController::instance.get();
  if (item.NameItem.empty() || !controller) {
    engine::Log::Warning("Tutorial delivery: no product for the first start's box");
    return nullptr;
  }
  return tutorialdelivery::Deliver(*controller, {}, game::ManagerSpawning::FromProduct(item, units));
}

}  // namespace

void ComputerController::SpawnSingleBoxForTutorial() {
  ++tutorialSmallBoxRequests;
  DeliverForTutorial(singleShopItem, kTutorialSmallUnits);
}

void ComputerController::SpawnSingleBigBoxForTutorial() {
  // Counts requests, not successes: it rises even if the delivery returns null. The box is kept in
  // tutorialBigBox_ for Delay, which OnInvoke runs a second later.
  ++tutorialBigBoxRequests;
  tutorialBigBox_ = DeliverForTutorial(singleBigBoxShopItem, kTutorialBigUnits);
  Invoke("Delay", 1.0);
}

void ComputerController::Delay() {
  ToviController* controller = ToviController::instance.get();
  engine::GameObject* boxObject = tutorialBigBox_.get();
  // Let go before any early return, so a repeated call cannot unpack the same box twice.
  tutorialBigBox_ = nullptr;
  ToviBox* box = boxObject ? boxObject->GetComponent<ToviBox>() : nullptr;
  if (!box || !controller || !controller->tutorialShelfTransform) {
    engine::Log::Warning("Tutorial shelf: the first start's big box or its spot is missing");
    return;
  }
  if (box->BoxInUse) return;  // already in the player's hands: theirs to unpack
  // Cleared first so that a shelf found after SpawnBigObject comes from this unpacking and not an
  // earlier one; if it is still null, the turn is skipped.
  controller->shelfTutorial = nullptr;
  box->SpawnBigObject(controller->tutorialShelfTransform->position());
  if (engine::GameObject* shelf = controller->shelfTutorial.get())
    shelf->transform()->SetEulerAngles(glm::vec3(0.f, 180.f, 0.f));
}
