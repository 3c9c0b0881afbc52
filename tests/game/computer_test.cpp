// The computer in the real play scene: cards and their counters, the basket and its costs,
// ordering in rounds, the delivery timers and skips, licences, expansions, the tap rule, and
// deliveries that were paid for surviving a restart and a killed process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/computer/ComputerButtons.h"
#include "game/computer/ComputerController.h"
#include "game/computer/ComputerHooks.h"
#include "game/computer/CustomizationPage.h"
#include "game/computer/Delivery.h"
#include "game/computer/ExpansionManager.h"
#include "game/computer/LicenseManager.h"
#include "game/computer/MarketItem.h"
#include "game/computer/OrderManager.h"
#include "game/computer/OrderingState.h"
#include "game/computer/PendingDeliveries.h"
#include "game/computer/ToviCustomize.h"
#include "game/core/ToviCustomColor.h"
#include "game/core/ToviRef.h"
#include "game/hub/ToviUI.h"
#include "game/progress/TutorialState.h"
#include "game/stock/ToviBox.h"

using gametest::GameTest;

namespace {

// Accepts null and returns null for a missing child, so calls can be nested for a deeper path
// without a check at each step.
engine::GameObject* Child(engine::GameObject* g, const char* name) {
  engine::Transform* t = g ? g->transform()->Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}
// Null counts as not shown. An EXPECT_FALSE on it therefore also passes for a child that does not
// exist, so tests assert that the card itself was found first. It reads the object's own switch,
// not whether its parents are active.
bool Shown(engine::GameObject* g) { return g && g->activeSelf(); }

class ComputerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fixed start makes the saved times repeatable. Tests add to this value to let time pass
    // while no scene is running.
    clockMs = 1'000'000;
    // The wall clock runs with the game, plus whatever a test says passed while it was away.
    OrderManager::WallClockMs = [this] { return clockMs + static_cast<int64_t>(engine::Time::unscaledTime * 1000); };
    // This list is reached through a free function and outlives a fixture, so requests left by an
    // earlier test in the same process would otherwise still be in it.
    computerhooks::RequestedObjectives().clear();
  }
  void TearDown() override {
    // The clock function captures the fixture, so it must be taken away before the fixture is
    // gone.
    OrderManager::WallClockMs = nullptr;
    GameTest::TearDown();
  }

  // A later start: the launch marker is set, so no tutorial deliveries run.
  ToviController* StartLater() {
    // These values have to be stored before the scene starts. Later sums count from them: 1000
    // cash, level 1 and 100 energy.
    Store().SetString("ToviLauncher", "done");
    Store().SetFloat(ToviRef::CashValue, 1000.f);
    Store().SetFloat(ToviRef::StoreLevel, 1.f);
    Store().SetInt(ToviRef::EnergyValue, 100);
    return StartPlayScene();
  }
  ComputerController* Computer() { return ToviController::instance->ComputerController.get(); }
  // What the computer fixture's binding does: shows the computer's panel.
  ComputerController* OpenComputer() {
    // Activating the panel is what opens the computer, and the frame gives the tabs time to fill.
    // Card finds nothing before that.
    ToviController::instance->gameObject()->GetComponent<ToviUI>()->PanelComputer->SetActive(true);
    Frames(1);
    return Computer();
  }
  // The customisation page on one of its tabs (0 expansions, 1 licences).
  void OpenCustomisation(int tab) {
    ToviController* hub = ToviController::instance.get();
    // The page must be active before a tab is chosen on it, and the tests open the computer first.
    hub->customizationPage->SetActive(true);
    hub->customizationPage->GetComponent<CustomizationPage>()->SelectedTab(tab);
    Frames(1);
  }
  // The two lists run in parallel: the product at index i belongs to the card at index i. Closing
  // the computer empties the cards, so a result must not be kept across a close.
  engine::GameObject* Card(const std::string& product) {
    ComputerController* c = Computer();
    for (std::size_t i = 0; i < c->spawnItemsList.size(); ++i)
      if (c->shopItemsList[i].NameItem == product && c->spawnItemsList[i]) return c->spawnItemsList[i].get();
    return nullptr;
  }
  // Searches the tabs in order and returns the first match. The pointer leads into the tab's own
  // list, so it is good only while that list is unchanged.
  const game::ShopItem* Product(const std::string& name) {
    for (ComputerButtons* tab : Computer()->COMP)
      for (const game::ShopItem& p : tab->Items)
        if (p.NameItem == name) return &p;
    return nullptr;
  }
  // An unknown name is reported with EXPECT, because ASSERT cannot be used in a function that
  // returns a value, and an empty line is handed back so the test can go on. The result is the
  // test's own copy, whose price may be changed.
  game::ManagerSpawning Line(const std::string& product, int units = 8) {
    const game::ShopItem* p = Product(product);
    EXPECT_NE(p, nullptr) << product;
    return p ? game::ManagerSpawning::FromProduct(*p, units) : game::ManagerSpawning{};
  }
  // Paid boxes that have not arrived exist as inactive objects. Passing false counts those too,
  // and passing true counts the delivered ones. Boxes under the Templates root are patterns for
  // copying and are left out.
  std::vector<ToviBox*> Boxes(bool activeOnly) {
    std::vector<ToviBox*> out;
    for (ToviBox* b : engine::GameObject::FindObjectsOfType<ToviBox>(true))
      if (b->gameObject()->transform()->root()->gameObject()->name != "Templates" &&
          (!activeOnly || b->gameObject()->activeInHierarchy()))
        out.push_back(b);
    return out;
  }
  // Runs frames and gathers every notification that appears on screen, once per appearance.
  std::vector<std::string> Watch(double seconds) {
    std::vector<std::string> seen;
    std::map<std::string, int> before;  // already on screen: not new
    for (const std::string& n : ToviController::instance->NotificationsOnScreen()) ++before[n];
    // Sixty frames make a second, and the added half rounds to the nearest frame: 0.5 s gives 30
    // frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      Frames(1);
      std::map<std::string, int> now;
      for (const std::string& n : ToviController::instance->NotificationsOnScreen()) ++now[n];
      // Equal texts are told apart by number. If one "Order has arrived!" was up in the last frame
      // and two are up now, one is added. A notice that merely stays on screen has equal counts
      // and adds nothing.
      for (const auto& [text, count] : now)
        for (int k = before[text]; k < count; ++k) seen.push_back(text);
      before = now;
    }
    return seen;
  }
  static int CountOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
  int64_t clockMs = 0;
};

TEST_F(ComputerTest, CardCountsBoxesFromZeroToFiveAndLocksNeedTheirLicence) {
  StartLater();
  ComputerController* c = OpenComputer();
  EXPECT_EQ(ToviController::currentGameState, GameState::GamePause);
  engine::GameObject* card = Card("VANILLA YOGURT");
  ASSERT_NE(card, nullptr);
  // The counter's input field is found by position, as the third child of Adding, so reordering
  // those children breaks this lookup.
  auto* field = Child(card, "Adding")->transform()->GetChild(2)->gameObject()->GetComponent<engine::InputField>();
  const game::ShopItem& p = *Product("VANILLA YOGURT");
  // Seven presses against a limit of five show that the counter stops. The price follows the
  // count: 5 boxes of 8 units at 1 each is $40. Seven presses back stop at zero, where the add
  // button disappears.
  for (int i = 0; i < 7; ++i) c->Plus(card, p);
  EXPECT_EQ(field->text(), "5");
  EXPECT_TRUE(Shown(Child(card, "AdToBasket")));
  EXPECT_EQ(Child(card, "AdToBasket")->GetComponentInChildren<engine::Text>(true)->text, "$40");
  for (int i = 0; i < 7; ++i) c->Minus(card, p);
  EXPECT_EQ(field->text(), "0");
  EXPECT_FALSE(Shown(Child(card, "AdToBasket")));

  // A licence-1 product is locked: no counter, no add button, the lock names the licence.
  engine::GameObject* locked = Card("STRAWBERRY JAM");
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(Shown(Child(locked, "LevelLock")));
  EXPECT_EQ(Child(locked, "LevelLock")->GetComponentInChildren<engine::Text>(true)->text, "License 1");
  EXPECT_FALSE(Shown(Child(Child(locked, "Adding"), "+")));
  EXPECT_FALSE(Shown(Child(locked, "AdToBasket")));

  // Closing the shop page empties the basket and the tabs; opening the computer fills them again, once.
  const std::size_t cards = c->spawnItemsList.size();
  // A line is put in the basket first so that emptying it has something to remove.
  c->AddItemToBasket(Line("CHOCO BAR"), 1);
  c->OpenShop(false);
  EXPECT_TRUE(c->ModesData.empty());
  EXPECT_EQ(c->TotalPricePaid, 0.f);
  ToviController::instance->gameObject()->GetComponent<ToviUI>()->PanelComputer->SetActive(false);
  Frames(1);
  EXPECT_EQ(ToviController::currentGameState, GameState::GameRun);
  EXPECT_TRUE(c->spawnItemsList.empty());
  OpenComputer();
  // Comparing with the earlier number catches both missing cards and a second set added on top of
  // the first.
  EXPECT_EQ(c->spawnItemsList.size(), cards);
}

TEST_F(ComputerTest, BasketCostsAndRoundsOfDelivery) {
  StartLater();
  ComputerController* c = OpenComputer();
  // Three boxes of a product with unit cost 2: $48, three boxes of 8 units.
  game::ManagerSpawning soap = Line("VANILLA YOGURT");
  // The changed price belongs to this line and not to the shop: 2 a unit, 8 units, 3 boxes gives
  // 48.
  soap.PriceValue = 2.f;
  c->AddItemToBasket(soap, 3);
  EXPECT_FLOAT_EQ(c->TotalPricePaid, 48.f);
  EXPECT_EQ(c->TotalPrice->text, "$48<color=#14EE00>$</color>");
  engine::Transform* rows = c->BasketSall->transform()->parent();
  // Two children stand for one order, since row 0 is not an order line. Line n of the basket is
  // therefore child n.
  ASSERT_EQ(rows->childCount(), 2u);
  EXPECT_EQ(rows->GetChild(1)->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text, "VANILLA YOGURT x24");
  EXPECT_EQ(rows->GetChild(1)->GetChild(1)->gameObject()->GetComponent<engine::Text>()->text, "$48");
  // Two more lines: two boxes, and a single unit (count 0) charged for one unit.
  c->AddItemToBasket(Line("CHOCO BAR"), 2);
  c->AddItemToBasket(Line("GUMMY BEARS", 1), 0);
  EXPECT_EQ(rows->GetChild(3)->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text, "GUMMY BEARS x1");
  // 48 for the first line, 12.8 for two boxes of eight at 0.8, and 0.9 for the single unit: 61.7.
  // A count of 0 is charged as one unit, not as nothing.
  const float total = 48.f + 0.8f * 8 * 2 + 0.9f;
  EXPECT_FLOAT_EQ(c->TotalPricePaid, total);

  c->PlaceBasketOrder();
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::CashValue), 1000.f - c->TotalPricePaid - total);
  EXPECT_TRUE(c->ModesData.empty());
  // Rounds: round 1 all three lines, round 2 the first two, round 3 the first.
  std::vector<ToviBox*> boxes = Boxes(false);
  // No frame has run since the order, so all the boxes, 3 + 2 + 1 = 6, exist and are still
  // pending. Running a frame before this point would let the first ones arrive and change the
  // pending count.
  std::map<std::string, int> perProduct;
  for (ToviBox* b : boxes) ++perProduct[b->ItemName];
  EXPECT_EQ(perProduct["VANILLA YOGURT"], 3);
  EXPECT_EQ(perProduct["CHOCO BAR"], 2);
  EXPECT_EQ(perProduct["GUMMY BEARS"], 1);
  for (ToviBox* b : boxes) EXPECT_EQ(b->Items.size(), b->ItemName == "GUMMY BEARS" ? 1u : 8u) << b->ItemName;
  EXPECT_EQ(OrderManager::instance->Pending().size(), 6u);
  EXPECT_EQ(computerhooks::ObjectiveFlag("Buy2Products"), 0);  // needs the first checkouts first
}

TEST_F(ComputerTest, ASixthLineAndTooLittleCashAreRefused) {
  StartLater();
  ComputerController* c = OpenComputer();
  // Adding the same product five times makes five lines, not one line of five, and so fills the
  // basket.
  for (int i = 0; i < 5; ++i) c->AddItemToBasket(Line("CHOCO BAR"), 1);
  c->AddItemToBasket(Line("WATER"), 1);
  EXPECT_EQ(c->ModesData.size(), 5u);
  EXPECT_EQ(CountOf(Watch(0.5), "MAX ORDER 5 ITEMS"), 1);

  Store().SetFloat(ToviRef::CashValue, 10.f);  // the basket costs 32
  // A refused order must change nothing: the five lines stay, the cash stays at 10 and no box is
  // made.
  c->PlaceBasketOrder();
  EXPECT_TRUE(Shown(c->notEnoughMoneyShopToast.get()));
  EXPECT_EQ(CountOf(Watch(0.5), "NO ENOUGH MONEY"), 1);
  EXPECT_EQ(c->ModesData.size(), 5u);
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue), 10.f);
  EXPECT_TRUE(Boxes(false).empty());
  // Together with the half second above this is 1.6 s, by which time the toast has to have hidden
  // itself.
  Seconds(1.1);
  EXPECT_FALSE(Shown(c->notEnoughMoneyShopToast.get()));
}

TEST_F(ComputerTest, DeliveriesAfterALaterStartTwoAtOnceThenThirtySeconds) {
  StartLater();
  ComputerController* c = OpenComputer();
  c->AddItemToBasket(Line("CHOCO BAR"), 3);
  c->PlaceBasketOrder();
  OrderManager* m = OrderManager::instance.get();
  ASSERT_EQ(m->Pending().size(), 3u);
  std::vector<std::string> seen = Watch(0.5);
  EXPECT_EQ(Boxes(true).size(), 2u);
  // Both boxes' notices at once: one notice, counted twice.
  EXPECT_EQ(CountOf(seen, "Order has arrived!"), 1);
  std::string count;
  engine::Transform* list = ToviController::instance->NotificationPref->transform()->parent();
  for (int i = 0; i < list->childCount(); ++i)
    if (engine::GameObject* g = list->GetChild(i)->gameObject(); g->activeSelf() && !g->IsDestroyPending())
      if (engine::Transform* badge = g->transform()->Find("Count"); badge && badge->gameObject()->activeSelf())
        count = badge->gameObject()->GetComponentInChildren<engine::Text>()->text;
  EXPECT_EQ(count, "\u00d72");
  ASSERT_EQ(m->Pending().size(), 1u);
  EXPECT_EQ(m->currentOrder->energy, 2);
  EXPECT_EQ(m->currentOrder->timerText->text.substr(0, 3), "00:");
  Seconds(28);
  EXPECT_EQ(Boxes(true).size(), 2u);
  seen = Watch(2.5);
  EXPECT_EQ(Boxes(true).size(), 3u);
  EXPECT_EQ(CountOf(seen, "Order has arrived!"), 1);
  // All three rounds use the first spot: each box lands on the one before, not inside it.
  std::vector<float> heights;
  for (ToviBox* b : Boxes(true)) heights.push_back(b->gameObject()->transform()->position().y);
  std::sort(heights.begin(), heights.end());
  EXPECT_GT(heights[1] - heights[0], 0.3f);
  EXPECT_GT(heights[2] - heights[1], 0.3f);
  // Delivered boxes are in the world save, so they stay after a restart.
  EXPECT_NE(Store().GetString(ToviRef::ContainerGamePlay).find("Interactive Box/CHOCO BAR/"), std::string::npos);
  EXPECT_FALSE(m->timerParent->gameObject()->activeSelf());
}

TEST_F(ComputerTest, AfterTheTutorialBoxesTheFirstOrderTakesThirtySeconds) {
  ToviController* hub = StartLater();
  delivery::Deliver(*hub, {}, {{Line("VANILLA YOGURT"), 0}}, true);
  delivery::Deliver(*hub, {}, {{Line("GENERAL SHELF", 1), 0}}, true);
  Frames(2);
  // The two tutorial deliveries have used up the two immediate places. With the counter at 0, the
  // next box waits 30 s and the one after it 60 s, at a skip price of 2 and 4 energy.
  EXPECT_EQ(ToviController::orderCounter, 0);
  ComputerController* c = OpenComputer();
  c->AddItemToBasket(Line("CHOCO BAR"), 2);
  c->PlaceBasketOrder();
  OrderManager* m = OrderManager::instance.get();
  ASSERT_EQ(m->Pending().size(), 2u);
  EXPECT_FLOAT_EQ(m->currentOrder->remainingTime, 30.f);
  EXPECT_EQ(m->currentOrder->energy, 2);
  EXPECT_FLOAT_EQ(m->orderQueue.front()->remainingTime, 60.f);
  EXPECT_EQ(m->orderQueue.front()->energy, 4);
}

TEST_F(ComputerTest, TimerTextIsWholeMinutesAndSeconds) {
  // Fractions are cut off, not rounded: 75.5 s is one minute and 15 s, and 59.99 s stays at 00:59
  // rather than turning into 01:00.
  EXPECT_EQ(FormatOrderTimer(75.5f), "01:15");
  EXPECT_EQ(FormatOrderTimer(59.99f), "00:59");
  EXPECT_EQ(FormatOrderTimer(600.f), "10:00");
}

TEST_F(ComputerTest, EnergySkipCostsExactlyItsPrice) {
  StartLater();
  ComputerController* c = OpenComputer();
  c->AddItemToBasket(Line("CHOCO BAR"), 4);  // the last two wait 30 s and 60 s
  c->PlaceBasketOrder();
  Frames(3);
  OrderManager* m = OrderManager::instance.get();
  ASSERT_EQ(m->Pending().size(), 2u);
  // One less than the price of 2, so the skip is refused and both deliveries stay.
  Store().SetInt(ToviRef::EnergyValue, 1);
  m->CompleteCurrentOrderByEnergy();
  EXPECT_EQ(CountOf(Watch(0.5), "Not Enough Energy"), 1);
  EXPECT_EQ(m->Pending().size(), 2u);

  Store().SetInt(ToviRef::EnergyValue, 2);
  m->CompleteCurrentOrderByEnergy();
  EXPECT_EQ(Store().GetInt(ToviRef::EnergyValue), 0);
  // Two boxes came at once and the skip brings the third. The last delivery moves up and asks for
  // its own price of 4.
  EXPECT_EQ(Boxes(true).size(), 3u);
  ASSERT_EQ(m->Pending().size(), 1u);
  EXPECT_EQ(m->currentOrder->energy, 4);
  // With no energy stored the skip reads 100.
  Store().DeleteKey(ToviRef::EnergyValue);
  m->CompleteCurrentOrderByEnergy();
  // 100 less the price of 4.
  EXPECT_EQ(Store().GetInt(ToviRef::EnergyValue), 96);
  EXPECT_TRUE(m->Pending().empty());
  m->CompleteCurrentOrderByEnergy();  // nothing running: nothing happens
  EXPECT_EQ(Store().GetInt(ToviRef::EnergyValue), 96);
}

TEST_F(ComputerTest, AWatchedAdvertisementSkipsTheRunningDeliveryWithoutANotice) {
  StartLater();
  ComputerController* c = OpenComputer();
  c->AddItemToBasket(Line("CHOCO BAR"), 3);
  c->PlaceBasketOrder();
  Watch(0.5);
  OrderManager* m = OrderManager::instance.get();
  ASSERT_EQ(m->Pending().size(), 1u);
  // Calls the reward callback directly, without a provider. The delivery finishes inside the call,
  // with no frame needed, and the energy stays at 100.
  m->RewardSkipTime("Rewarded Completed");
  EXPECT_TRUE(m->Pending().empty());
  EXPECT_EQ(Boxes(true).size(), 3u);
  EXPECT_EQ(Store().GetInt(ToviRef::EnergyValue), 100);
  EXPECT_EQ(CountOf(Watch(0.5), "Order has arrived!"), 0);
  EXPECT_EQ(TutorialFlag(TutorialState::FastDelivery), 1);
  m->RewardSkipTime("");  // nothing running: nothing happens
  EXPECT_TRUE(m->Pending().empty());
}

TEST_F(ComputerTest, LicenceNeedsTheLevelFirstThenTheCashAndUnlocksCardsAtOnce) {
  StartLater();
  ComputerController* c = OpenComputer();
  OpenCustomisation(1);
  LicenseManager* lm = LicenseManager::instance.get();
  ASSERT_NE(lm, nullptr);
  const game::LicenseData& one = lm->licenseDatas[1];
  // Short of both: told about the level.
  Store().SetFloat(ToviRef::CashValue, 0.f);
  // Both conditions fail here, and only the level is mentioned, so the level check has to come
  // before the cash check.
  lm->PerformAction(1);
  EXPECT_TRUE(Shown(c->levelReachToast.get()));
  EXPECT_EQ(CountOf(Watch(0.5), "Store Level Does Not Meet!" + std::to_string(one.licenseUnlockNumber)), 1);
  Seconds(1.1);
  EXPECT_FALSE(Shown(c->levelReachToast.get()));
  // Level reached, cash short.
  Store().SetFloat(ToviRef::StoreLevel, static_cast<float>(one.licenseUnlockNumber));
  // Being exactly at the required level is enough. The attempt now fails on cash, and the stored
  // flag must stay at 0.
  lm->PerformAction(1);
  EXPECT_TRUE(Shown(c->notEnoughMoneyToast.get()));
  EXPECT_EQ(Store().GetInt(ToviRef::LicenseFlag(1)), 0);
  // Exactly the price.
  Store().SetFloat(ToviRef::CashValue, one.licensePrice);
  // Cash equal to the price is accepted and leaves 0, so the comparison includes equality.
  lm->PerformAction(1);
  EXPECT_EQ(Store().GetInt(ToviRef::LicenseFlag(1)), 1);
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue), 0.f);
  // No frame has run and the computer was not reopened, so the purchase itself must refresh the
  // cards that are already on screen.
  EXPECT_FALSE(Shown(Child(Card("STRAWBERRY JAM"), "LevelLock")));
  EXPECT_TRUE(Shown(Child(Child(Card("STRAWBERRY JAM"), "Adding"), "+")));
  EXPECT_EQ(computerhooks::ObjectiveFlag("PurchaseNewProductLicense"), 1);
  // Owned: pressing again does nothing, even with the cash.
  Store().SetFloat(ToviRef::CashValue, 500.f);
  lm->PerformAction(1);
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue), 500.f);
}

TEST_F(ComputerTest, ExpansionsBoughtOutOfOrderStayOpenAfterARestart) {
  ToviController* hub = StartLater();
  OpenComputer();
  OpenCustomisation(0);
  ExpansionManager* em = ExpansionManager::Instance.get();
  ASSERT_NE(em, nullptr);
  // Index 1 is read below, so a shorter list has to stop the test here.
  ASSERT_GE(em->expansionsList.size(), 2u);
  ToviCustomize* second = em->expansionsList[1].get();
  // Too low a level: the level toast, nothing charged.
  second->BuyBtnPressed();
  // A visible box means the expansion is still closed: buying the second one hides BoxTwo and
  // leaves BoxOne alone.
  EXPECT_TRUE(Shown(hub->BoxTwo.get()));
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue), 1000.f);
  // Exactly the level and the price.
  Store().SetFloat(ToviRef::StoreLevel, static_cast<float>(second->LevelTarget));
  Store().SetFloat(ToviRef::CashValue, static_cast<float>(second->Price));
  second->BuyBtnPressed();
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue), 0.f);
  EXPECT_FALSE(Shown(hub->BoxTwo.get()));
  EXPECT_TRUE(Shown(hub->BoxOne.get()));
  EXPECT_EQ(Store().GetString(ToviRef::ExpandBoxTwo), "done");

  // The old scene's objects are gone after this, so the controller and, below, the expansion
  // manager are fetched again. What stays open must now come from the store.
  hub = RestartPlayScene();
  EXPECT_FALSE(Shown(hub->BoxTwo.get()));
  EXPECT_TRUE(Shown(hub->BoxOne.get()));
  OpenComputer();
  OpenCustomisation(0);
  em = ExpansionManager::Instance.get();
  // A bought entry shows its text in place of the buy button. The first entry, skipped over by the
  // player, must still offer the button, so ownership is kept for each entry and not as a highest
  // number.
  EXPECT_TRUE(Shown(em->expansionsList[1]->UnlockText.get()));
  EXPECT_FALSE(Shown(em->expansionsList[1]->BtnShop.get()));
  EXPECT_FALSE(Shown(em->expansionsList[0]->UnlockText.get()));
  EXPECT_TRUE(Shown(em->expansionsList[0]->BtnShop.get()));
}

TEST_F(ComputerTest, ATapRunsOnlyWhenThePointerStaysWithinFivePixels) {
  StartLater();
  struct Case {
    glm::vec2 up;
    bool runs;
  };
  // The limit is a distance and includes 5 itself: from (100, 100) to (103, 104) is 3 across and 4
  // up, exactly 5, and the tap runs. A move of 6 to the right is too far.
  for (const Case& k :
       {Case{{103, 104}, true}, Case{{105, 100}, true}, Case{{106, 100}, false}, Case{{100, 130}, false}}) {
    engine::GameObject* g = scene->CreateGameObject("Tappable");
    auto* tap = g->AddComponent<MarketItem>();
    int runs = 0;
    tap->onclick.AddListener([&runs] { ++runs; });
    engine::PointerEventData e;
    e.position = {100, 100};
    tap->OnPointerDown(e);
    e.position = k.up;
    tap->OnDrag(e);
    tap->OnPointerUp(e);
    EXPECT_EQ(runs, k.runs ? 1 : 0) << k.up.x << "," << k.up.y;
    // The drag mark lives on the shared controller, not on the item. A tap leaves it clear, while
    // a drag leaves it set even after the pointer is up.
    EXPECT_EQ(ToviController::instance->isDragging, !k.runs);
  }
}

TEST_F(ComputerTest, PendingDeliveriesComeBackAfterARestartWithTheirTimeLeft) {
  StartLater();
  ComputerController* c = OpenComputer();
  for (const char* p : {"CHOCO BAR", "WATER", "GUMMY BEARS", "VANILLA YOGURT"}) c->AddItemToBasket(Line(p), 1);
  c->PlaceBasketOrder();  // two at once, then 30 s and 60 s
  Frames(3);
  ASSERT_EQ(OrderManager::instance->Pending().size(), 2u);
  Seconds(5);
  // About 25 s: the 30 s wait less the five seconds just played. The exact value is kept because
  // the frames above count as well.
  const float left = OrderManager::instance->currentOrder->remainingTime;

  // Ten seconds pass while the game is away.
  clockMs += 10'000;
  RestartPlayScene();
  OrderManager* m = OrderManager::instance.get();
  ASSERT_EQ(m->Pending().size(), 2u);
  // The ten seconds away are taken from the running delivery, leaving about 15 s. The queued one
  // keeps its full 60 s, since its time starts when it becomes the current one.
  EXPECT_NEAR(m->currentOrder->remainingTime, left - 10.f, 0.2f);
  EXPECT_EQ(m->currentOrder->energy, 2);
  EXPECT_FLOAT_EQ(m->orderQueue.front()->remainingTime, 60.f);
  EXPECT_EQ(m->orderQueue.front()->energy, 4);
  EXPECT_EQ(Boxes(true).size(), 2u);  // the two delivered ones, rebuilt from the world save
  // Two delivered boxes and two still waiting. A waiting delivery restored twice, or a delivered
  // one brought back by both saves, would raise this number.
  EXPECT_EQ(Boxes(false).size(), 4u);

  // Long enough for the first and part of the second.
  clockMs += static_cast<int64_t>((left - 10.f + 20.f) * 1000);
  // The clock moved about 35 s. Some 15 s finish the first delivery and the other 20 s go to the
  // second, leaving 60 - 20 = 40.
  RestartPlayScene();
  m = OrderManager::instance.get();
  std::vector<std::string> seen = Watch(0.5);
  EXPECT_EQ(CountOf(seen, "Order has arrived!"), 1);
  EXPECT_EQ(Boxes(true).size(), 3u);
  ASSERT_EQ(m->Pending().size(), 1u);
  // The tolerance covers the half second watched above, during which this timer was already
  // running.
  EXPECT_NEAR(m->currentOrder->remainingTime, 40.f, 0.6f);
}

TEST_F(ComputerTest, APaidDeliverySurvivesAKilledProcess) {
  // The child pays for an order and is killed before the box arrives.
  engine::PreferenceStore::CloseInstance();
  // The store is closed before the fork so that parent and child do not share one open store. The
  // child opens it alone, and the parent opens it again after the child is dead.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    engine::Log::SetEcho(false);
    engine::PreferenceStore::OpenInstance(dir.path());
    // The reset comes first so that the old scene is destroyed before the new one is built. In a
    // single assignment the new scene would be created while the old one still existed.
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    ToviController::orderCounter = 5;  // the process has ordered before: every box waits
    // Starting from 5, the two boxes are the sixth and seventh steps of 30 s, so they wait 180 s
    // and 210 s and neither arrives within the ten frames below.
    StartLater();
    ComputerController* c = OpenComputer();
    c->AddItemToBasket(Line("WATER"), 2);
    c->PlaceBasketOrder();
    Frames(10);
    // SIGKILL cannot be caught, so no destructor or exit handler gets to save anything. What the
    // parent finds was written while the game ran. The _exit is a fallback that would fail the
    // signal check in the parent.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  engine::PreferenceStore::OpenInstance(dir.path());
  // Two boxes of eight at 0.8 cost 12.8. The payment must have reached the disk together with the
  // deliveries, or the player would lose one of them.
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::CashValue), 1000.f - 0.8f * 8 * 2);
  clockMs += 1'000;
  StartPlayScene();
  OrderManager* m = OrderManager::instance.get();
  ASSERT_EQ(m->Pending().size(), 2u);
  // A second of wall-clock time passed since the payment was written.
  EXPECT_NEAR(m->currentOrder->remainingTime, 179.f, 0.1f);
  EXPECT_EQ(m->currentOrder->saved.product, "WATER");
  // The second delivery has not started, so the second that passed is not taken from its 210 s.
  EXPECT_FLOAT_EQ(m->orderQueue.front()->remainingTime, 210.f);
}

}  // namespace

namespace {

TEST_F(ComputerTest, TheColourEntryOpensTheEditorWhichPaintsTheShopLive) {
  ToviController* hub = StartLater();
  OpenComputer();
  OpenCustomisation(0);
  ToviCustomize* paint = nullptr;
  // The colour entry is recognised by its flag, not by its place in the list, so the order of the
  // entries does not matter.
  for (ToviCustomize* e : engine::GameObject::FindObjectsOfType<ToviCustomize>(true))
    if (e->IsColorize) paint = e;
  ASSERT_NE(paint, nullptr);
  ToviUI* ui = hub->gameObject()->GetComponent<ToviUI>();
  paint->BuyBtnPressed();
  Frames(1);
  // The editor replaces the computer and sets the game running again, so the shop can be seen
  // while it is painted.
  EXPECT_TRUE(Shown(ui->PanelColorize.get()));
  EXPECT_FALSE(Shown(ui->PanelComputer.get()));
  EXPECT_EQ(ToviController::currentGameState, GameState::GameRun);
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue), 1000.f - static_cast<float>(paint->Price));

  auto* colour = engine::GameObject::FindObjectOfType<ToviCustomColor>(true);
  ASSERT_TRUE(colour && colour->ValueR && !colour->Renders.empty());
  // 1, 0.5 and 0 are exact in binary floating point, which is why the colour and the stored
  // channel can be compared with plain equality.
  colour->ValueR->SetValue(1.f);
  colour->ValueG->SetValue(0.5f);
  colour->ValueB->SetValue(0.f);
  Frames(1);
  EXPECT_EQ(colour->Renders.front()->material.color, glm::vec4(1.f, 0.5f, 0.f, 1.f));
  EXPECT_EQ(Store().GetFloat(ToviRef::ColorChannel('g')), 0.5f);
  colour->BackOriginal();
  EXPECT_FALSE(Shown(ui->PanelColorize.get()));
  EXPECT_TRUE(Shown(ui->PanelComputer.get()));
  // The colour has no saved ownership: painting again costs again.
  paint->BuyBtnPressed();
  // Two payments from the starting 1000. Going back to the computer neither refunds nor charges
  // anything.
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue), 1000.f - 2.f * static_cast<float>(paint->Price));
}

// The delivery counter starts below zero in every process: the first boxes after a start arrive at
// once, but never with a negative wait or a skip price that pays the player.
TEST_F(ComputerTest, TheFirstDeliveriesOfAProcessNeverGoBelowZero) {
  ToviController* hub = StartLater();
  OrderManager* m = OrderManager::instance.get();
  // Ordered boxes after a later start (the counter at -1, 0, 1), then a tutorial box of a fresh
  // process (the counter at -2).
  for (int i = 0; i < 3; ++i) delivery::Deliver(*hub, {}, {{Line("CHOCO BAR"), 0}}, false);
  ToviController::orderCounter = -2;
  delivery::Deliver(*hub, {}, {{Line("CHOCO BAR"), 0}}, true);
  std::vector<float> waits;
  std::vector<int> prices;
  for (const OrderManager::Order* o : m->Pending()) {
    waits.push_back(o->remainingTime);
    prices.push_back(o->energy);
  }
  EXPECT_EQ(waits, (std::vector<float>{0.f, 0.f, 30.f, 0.f}));
  EXPECT_EQ(prices, (std::vector<int>{0, 0, 2, 0}));
  engine::DataValue state = engine::DataValue::MakeObject();
  game::AddOrderingState(state);
  ASSERT_EQ(state.Find("deliveries")->size(), 4u);
  for (const engine::DataValue& d : state.Find("deliveries")->AsArray()) {
    EXPECT_GE(d.Find("remainingSeconds")->AsNumber(), 0.0);
    EXPECT_GE(d.Find("energy")->AsNumber(), 0.0);
  }
  // Skipping the first costs nothing and gives nothing.
  m->CompleteCurrentOrderByEnergy();
  EXPECT_EQ(Store().GetInt(ToviRef::EnergyValue), 100);
}

// A delivery's arrival puts its box in the shop and takes it off the list on its way in one write,
// so a restart never finds the box both delivered and still coming.
TEST_F(ComputerTest, ADeliveryArrivesInOneWrite) {
  ToviController* hub = StartLater();
  OrderManager* m = OrderManager::instance.get();
  for (int i = 0; i < 3; ++i) delivery::Deliver(*hub, {}, {{Line("CHOCO BAR"), 0}}, false);
  Frames(2);  // the first two arrive at once
  ASSERT_EQ(m->Pending().size(), 1u);
  m->currentOrder->remainingTime = 0.001f;
  const uint64_t before = Store().commits();
  Frames(1);
  EXPECT_EQ(Store().commits() - before, 1u);
  EXPECT_TRUE(m->Pending().empty());
  EXPECT_EQ(pendingdeliveries::Decode(Store().GetString(pendingdeliveries::kKey)).orders.size(), 0u);
}

}  // namespace
