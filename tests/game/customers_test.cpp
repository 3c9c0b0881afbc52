// Customers and the checkout in the real play scene (navigation mesh, crowd, save store):
// the spawner, the road of a customer from the door to the exit, queues, the register with card
// and cash payment, the side cashier, and the rules that keep customers from being stuck.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CounterPayment.h"
#include "GameTestUtil.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/computer/ComputerController.h"
#include "game/computer/CustomizationPage.h"
#include "game/computer/LicenseManager.h"
#include "game/core/ToviRef.h"
#include "game/core/ToviUI.h"
#include "game/customers/CashPositionIndex.h"
#include "game/customers/CashRegister.h"
#include "game/customers/CustomerReport.h"
#include "game/customers/CustomerShelf.h"
#include "game/customers/NPC.h"
#include "game/customers/SideCashier.h"
#include "game/customers/StoreDayEnd.h"
#include "game/customers/ToviNPC.h"
#include "game/player/BooleanManager.h"
#include "game/player/CashNote.h"
#include "game/player/ToviCharacter.h"
#include "game/progress/DayLedger.h"
#include "game/progress/TimeManager.h"
#include "game/progress/TutorialState.h"
#include "game/stock/ItemInfo.h"

using gametest::GameTest;

namespace {

// A shelf unit as customers see it, standing in for the stock work's unit: rows of slots with
// product objects carrying ItemInfo, front facing -Z, the stand 0.9 m in front.
class TestShelf : public engine::Behaviour, public CustomerShelf {
  TOVI_COMPONENT(TestShelf)
 public:
  std::vector<std::vector<engine::Ref<engine::Transform>>> rows;
  engine::Ref<engine::Transform> stand;
  bool onUse = false;
  std::vector<std::pair<int, int>> taken;

  void OnEnable() override { RegisterShelf(); }
  void OnDisable() override { UnregisterShelf(); }
  engine::Component* ShelfComponent() override { return this; }
  bool IsOnUse() const override { return onUse; }
  void SetOnUse(bool on) override { onUse = on; }
  int TotalItems() const override {
    int n = 0;
    for (int r = 0; r < RowCount(); ++r) n += RowTotal(r);
    return n;
  }
  engine::Transform* PointTarget() override { return stand.get(); }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  int RowTotal(int row) const override {
    int n = 0;
    for (const auto& s : rows[static_cast<std::size_t>(row)])
      if (s && s->childCount() > 0) ++n;
    return n;
  }
  int SlotCount(int row) const override { return static_cast<int>(rows[static_cast<std::size_t>(row)].size()); }
  engine::Transform* SlotItem(int row, int slot) override {
    auto& s = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(slot)];
    return s && s->childCount() > 0 ? s->GetChild(0) : nullptr;
  }
  void TakeItem(int row, int slot) override { taken.emplace_back(row, slot); }
};

class Customers : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StoreDayEnd::Set(false);
    controller = StartPlayScene();
    ASSERT_NE(controller, nullptr);
    // Nothing over the shop floor: the new player's welcome screen put away.
    controller->welcomeScreen->SetActive(false);
    spawner = engine::GameObject::FindObjectOfType<ToviNPC>();
    reg = engine::GameObject::FindObjectOfType<CashRegister>();
    flags = engine::GameObject::FindObjectOfType<BooleanManager>(true);
    player = ToviCharacter::instance.get();
    ASSERT_TRUE(spawner && reg && flags && player);
    ASSERT_TRUE(scene->GetSystem<engine::NavMeshWorld>()->hasMesh());
    flags->IsClosed = false;
    // The shelves are only those a test puts up: the tutorial's, unpacked on the first start, goes
    // (no customer comes meanwhile).
    const int limit = spawner->LimitCharacter;
    spawner->LimitCharacter = 0;
    Seconds(1.6);
    if (controller->shelfTutorial) engine::Destroy(controller->shelfTutorial.get());
    Frames(1);
    spawner->LimitCharacter = limit;
  }
  void TearDown() override {
    StoreDayEnd::Set(false);
    GameTest::TearDown();
  }

  // No customers, and none coming until a test says how many.
  void Clear() {
    spawner->LimitCharacter = 0;
    for (NPC* n : Live()) engine::Destroy(n->gameObject());
    Frames(2);
    spawner->TotalItems = 0;
  }
  // One customer at a time unless a test lets more in.
  void Allow(int n) {
    spawner->LimitCharacter = n;
    spawner->RandomTotalBuyers = n;
    spawner->TimeBtw = 1000.f;
  }

  TestShelf* Shelf(const std::string& name, glm::vec3 at, int products, float cost = 1.f, std::string item = "Water") {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetPosition(at);
    auto* unit = g->AddComponent<TestShelf>();
    engine::GameObject* stand = engine::GameObject::Create("PointTarget", g->transform());
    stand->transform()->SetLocalPosition({0, 0, -0.9f});
    unit->stand = stand->transform();
    int left = products;
    for (int r = 0; r < 3; ++r) {
      unit->rows.emplace_back();
      for (int s = 0; s < 4; ++s) {
        engine::GameObject* slot = engine::GameObject::Create("Slot", g->transform());
        slot->transform()->SetLocalPosition({-0.45f + 0.3f * s, 0.4f + 0.6f * r, -0.2f});
        unit->rows.back().emplace_back(slot->transform());
        if (left-- > 0) {
          engine::GameObject* p = engine::GameObject::Create(item, slot->transform());
          auto* info = p->AddComponent<ItemInfo>();
          info->ItemName = item;
          info->Priceitem = cost;
        }
      }
    }
    controller->TotalItems += products;
    return unit;
  }

  std::vector<NPC*> Live() {
    std::vector<NPC*> out;
    for (const auto& r : spawner->Spawned())
      if (r) out.push_back(r.get());
    return out;
  }
  // Runs frames until `done` holds, at most `seconds` of game time; false if it never did.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  NPC* First() {
    auto live = Live();
    return live.empty() ? nullptr : live[0];
  }
  // The message shows within a few seconds.
  bool Said(const std::string& message) {
    return RunUntil(
        [&] {
          for (const auto& n : controller->NotificationsOnScreen())
            if (n == message) return true;
          return false;
        },
        4);
  }
  // The next customer at the counter, paying `mode`, its products scanned and its payment
  // offered; null (and a failure) when it never gets that far.
  NPC* ScannedCustomer(ModePayement mode) {
    NPC* npc = nullptr;
    if (!RunUntil([&] { return (npc = First()) != nullptr; }, 1)) {
      ADD_FAILURE() << "no customer came";
      return nullptr;
    }
    Frames(1);
    npc->Mode = mode;
    npc->CheckpriceOnce = true;
    if (!RunUntil([&] { return flags->IsBusyWithItems; }, 120)) {
      ADD_FAILURE() << "not at the counter: " << npc->StateName();
      return nullptr;
    }
    ScanAll();
    if (!RunUntil([&] { return flags->IsCheckingMethode; }, 10)) {
      ADD_FAILURE() << "no payment offered";
      return nullptr;
    }
    return npc;
  }
  void ScanAll() {
    for (auto& slot : reg->Slots)
      if (slot && slot->childCount() > 0)
        if (auto* info = slot->GetChild(0)->gameObject()->GetComponent<ItemInfo>())
          player->InteractWithItem(info->gameObject());
  }

  ToviController* controller = nullptr;
  ToviNPC* spawner = nullptr;
  CashRegister* reg = nullptr;
  BooleanManager* flags = nullptr;
  ToviCharacter* player = nullptr;
};

TEST_F(Customers, SpawnerFillsItsAllowanceOneAFrameThenWaits) {
  Clear();
  Allow(5);
  for (int i = 1; i <= 5; ++i) {
    Frames(1);
    EXPECT_EQ(spawner->TotalItems, i);
  }
  Frames(30);
  EXPECT_EQ(spawner->TotalItems, 5);
  EXPECT_EQ(Live().size(), 5u);
  for (NPC* npc : Live()) {
    ASSERT_TRUE(npc->StartPosition && npc->EndPosition);
    EXPECT_NE(npc->StartPosition.get(), npc->EndPosition.get());
  }
}

TEST_F(Customers, DayEndStopsNewCustomersButTheAllowanceTimerRuns) {
  Clear();
  reg->SetEnabled(false);  // the register would end the evening at once with nobody queued
  StoreDayEnd::Set(true);
  spawner->LimitCharacter = 5;
  spawner->RandomTotalBuyers = 0;
  spawner->TimeBtw = 0.5f;
  Seconds(1.0);
  EXPECT_EQ(spawner->TotalItems, 0);
  EXPECT_EQ(spawner->RandomTotalBuyers, 1);  // grew once the timer ran out
  StoreDayEnd::Set(false);
  Frames(1);
  EXPECT_EQ(spawner->TotalItems, 1);
  EXPECT_GE(spawner->TimeBtw, 5.f);  // restarted by the new customer
}

TEST(CustomerNote, AlwaysCoversTheAmountAndEnds) {
  engine::Random::InitState(3);
  const std::vector<int> notes{5, 10, 20, 50, 100};
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    const CashNote n = DrawCustomerNote(7.35f, notes);
    EXPECT_EQ(n.count, 1);
    seen.insert(n.note);
  }
  EXPECT_EQ(seen, (std::set<int>{10, 20, 50, 100}));
  struct Case {
    float due, value;
  } cases[] = {{150.f, 200.f}, {100.f, 200.f}, {99.99f, 100.f}, {250.5f, 300.f}, {1e9f, 1000000100.f}};
  for (const Case& c : cases) {
    const CashNote n = DrawCustomerNote(c.due, notes);
    EXPECT_FLOAT_EQ(n.value, c.value) << c.due;
    EXPECT_GT(n.value, c.due);
    EXPECT_LT(n.value - c.due, 100.f + 1e-3f * c.due);
  }
  EXPECT_GT(DrawCustomerNote(std::nanf(""), notes).value, 0.f);
}

TEST_F(Customers, CardTerminalAcceptsTheDueAmountOnly) {
  engine::Text* total = reg->PriceTotal.get();
  ASSERT_NE(total, nullptr);
  total->text = "12.50$";
  struct Case {
    std::vector<std::string> keys;
    bool accepted;
  } cases[] = {
      {{"1", "2", ".", "5"}, true},       {{"1", "2", ".", "5", "0"}, true},
      {{"1", "2", ".", "5", "1"}, false}, {{"1", "2", ".", ".", "5"}, true},  // the second point is ignored
      {{"1", "2", "5"}, false},
  };
  for (const Case& c : cases) {
    Store().SetFloat(ToviRef::CashValue, 0.f);
    player->Resetvalue();
    player->value1.clear();
    player->inputValues.clear();
    player->inputText->text = "";
    for (const auto& k : c.keys) player->Input(k);
    const int errors = recorder->CountPlayed("error");
    player->CheckCardAmount();
    // A refusal the player sees and hears, gone again a moment later.
    ASSERT_NE(controller->wrongValueEnteredToast, nullptr);
    EXPECT_EQ(controller->wrongValueEnteredToast->activeInHierarchy(), !c.accepted) << player->value1;
    EXPECT_EQ(recorder->CountPlayed("error") - errors, c.accepted ? 0 : 1) << player->value1;
    Seconds(1.6);
    EXPECT_FALSE(controller->wrongValueEnteredToast->activeSelf());
    EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::CashValue, 0.f), c.accepted ? 12.5f : 0.f) << player->value1;
  }
  // The check key pressed again while the accepted payment goes through pays once.
  Store().SetFloat(ToviRef::CashValue, 0.f);
  player->Resetvalue();
  player->value1.clear();
  player->inputValues.clear();
  player->inputText->text = "";
  for (const char* k : {"1", "2", ".", "5"}) player->Input(k);
  player->CheckCardAmount();
  Seconds(0.5);
  player->CheckCardAmount();
  Seconds(1.2);
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::CashValue, 0.f), 12.5f);
  // Deleting the last digit leaves "0".
  player->value1.clear();
  player->inputText->text = "";
  player->Input("7");
  player->Resetvalue();
  EXPECT_EQ(player->value1, "0");
}

TEST_F(Customers, CashDrawerCountsOutTheChange) {
  reg->PriceTotal->text = "7.35$";
  player->TakeAction_Cash();
  EXPECT_GT(player->customerNote, 7.35f);
  EXPECT_NE(player->customerNote, 5.f);
  EXPECT_EQ(reg->customerReciving->text, "$" + std::to_string(static_cast<int>(player->customerNote)));
  player->changeGivebackToCustomer = 2.65f;  // as for a 10 note
  player->UndoLastAction();                  // nothing laid down: only a click
  EXPECT_FLOAT_EQ(player->totalValue, 0.f);
  for (float v : {1.f, 1.f, 0.5f, 0.1f}) player->AddValue(v);
  player->OkBtnPressed();  // 2.60: refused
  EXPECT_TRUE(controller->wrongValueEnteredToast->activeInHierarchy());
  Seconds(1.2);
  EXPECT_NEAR(player->totalValue, 2.6f, 1e-4f);
  player->AddValue(0.05f);
  ASSERT_NE(player->EnteredAmount, nullptr);
  EXPECT_EQ(player->EnteredAmount->text, "$2.65");
  EXPECT_EQ(player->EnteredAmount->color, glm::vec4(0, 1, 0, 1));
  player->OkBtnPressed();
  Seconds(1.2);
  EXPECT_FLOAT_EQ(player->totalValue, 0.f);  // accepted: the drawer is cleared
  EXPECT_TRUE(player->valueStack.empty());
  // Undo down to nothing shows $0.00.
  player->AddValue(0.01f);
  player->UndoLastAction();
  EXPECT_EQ(player->EnteredAmount->text, "$0.00");
}

// The whole road of one customer: in at the door, shelf, queue, served at the counter, out.
class CustomerSale : public Customers, public ::testing::WithParamInterface<ModePayement> {};

TEST_P(CustomerSale, FromTheDoorToTheExitWithRewardsCreditedOnce) {
  Allow(1);
  Store().SetFloat("Water", 3.5f);  // sale price; cost 2
  Store().SetFloat(ToviRef::CashValue, 100.f);
  Store().SetFloat(ToviRef::LevelPickedValue, 0.f);
  TestShelf* unit = Shelf("Shelf Water", {-1.5f, 0.f, 6.5f}, 8, 2.f);
  reg->IsLocked = true;
  flags->IsLocked = true;
  NPC* npc = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
  Frames(1);  // its start draws the payment mode
  npc->Mode = GetParam();
  npc->itemNotFound = false;
  // Judge prices kindly: this test is about the sale.
  npc->CheckpriceOnce = true;
  ASSERT_TRUE(RunUntil([&] { return npc->IsHoldWaiting; }, 40)) << npc->StateName();
  EXPECT_TRUE(unit->onUse);
  ASSERT_TRUE(RunUntil([&] { return flags->IsBusyWithItems; }, 80)) << npc->StateName();
  const int products = static_cast<int>(npc->Items.size());
  EXPECT_GE(products, 1);
  EXPECT_LE(products, 5);
  EXPECT_EQ(static_cast<int>(unit->taken.size()), products);
  EXPECT_FALSE(unit->onUse);
  EXPECT_EQ(npc->StateName(), "paying");
  ScanAll();
  ASSERT_TRUE(RunUntil([&] { return flags->IsCheckingMethode; }, 10));
  const float due = 3.5f * static_cast<float>(products);
  EXPECT_NEAR(reg->RunningTotal(), due, 1e-4f);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f$", static_cast<double>(due));
  EXPECT_EQ(reg->PriceTotal->text, text);
  ASSERT_FALSE(reg->totalOrderProfitList.empty());
  EXPECT_NEAR(reg->totalOrderProfitList.back(), 1.5f * static_cast<float>(products), 1e-4f);

  EXPECT_TRUE((GetParam() == ModePayement::MasterCard ? npc->Bankcard : npc->CashHandy)->gameObject()->activeSelf());
  gametest::PayAtTheCounter(player, npc, due);
  SetTutorialFlag(TutorialState::FastDelivery, 1);  // the objectives count from here on
  engine::Ref<NPC> ref(npc);
  ASSERT_TRUE(RunUntil([&] { return !ref || ref->FinishShopping; }, 5));
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::CashValue, 0.f), 100.f + due);
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::LevelPickedValue, 0.f), 1.f);
  EXPECT_EQ(Store().GetInt("totalCheckOuts", 0), 1);
  EXPECT_EQ(Store().GetInt("totalCheckOutsObjective4", 0), 1);  // the first objective's counter
  EXPECT_EQ(reg->TotalClients, 0);
  EXPECT_FALSE(reg->IsBussy);
  ASSERT_TRUE(RunUntil([&] { return !ref; }, 30));  // walked out and removed
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::CashValue, 0.f), 100.f + due);
}

INSTANTIATE_TEST_SUITE_P(Payment, CustomerSale, ::testing::Values(ModePayement::MasterCard, ModePayement::Cash),
                         [](const auto& info) { return info.param == ModePayement::Cash ? "Cash" : "Card"; });

// A short day played through: a card and a cash customer in two hours of the clock, a rewarded
// ad's cash, the computer's reward and a licence. The money always equals what the day's ledger
// says came in and went out.
TEST_F(Customers, TheDayLedgerAccountsForEveryWayMoneyMoves) {
  DayLedger* ledger = DayLedger::instance.get();
  ASSERT_TRUE(ledger);
  auto balanced = [&] {
    const DayRecord& d = ledger->Today();
    const double expected = d.moneyStart + d.sales - d.purchases + d.rewards;
    return std::abs(Store().GetFloat(ToviRef::CashValue, 0.f) - expected) < 0.01;
  };
  EXPECT_EQ(ledger->Today().moneyStart, 150.0);
  Store().SetFloat("Water", 3.5f);  // sale price; cost 2
  Shelf("Shelf Water", {-1.5f, 0.f, 6.5f}, 12, 2.f);
  reg->IsLocked = true;
  flags->IsLocked = true;
  TimeManager* clock = TimeManager::instance.get();
  clock->StartShop();
  double due = 0;
  int units = 0;
  auto serve = [&](ModePayement mode, float at) {
    clock->timer = at;
    Allow(1);
    spawner->TotalItems = 0;
    NPC* npc = ScannedCustomer(mode);
    ASSERT_NE(npc, nullptr);
    units = static_cast<int>(npc->Items.size());
    due = 3.5 * units;
    gametest::PayAtTheCounter(player, npc, due);
    engine::Ref<NPC> ref(npc);
    // Balanced on every frame of the payment and the walk out.
    bool alwaysBalanced = true;
    RunUntil(
        [&] {
          alwaysBalanced = alwaysBalanced && balanced();
          return !ref;
        },
        40);
    EXPECT_TRUE(alwaysBalanced);
  };

  serve(ModePayement::MasterCard, 100.f);  // 10:15 AM: the second hour
  const double cardDue = due, cardCost = 2.0 * units;
  EXPECT_NEAR(ledger->Today().sales, cardDue, 1e-4);
  EXPECT_NEAR(ledger->Today().hourly[1].sales, cardDue, 1e-4);
  EXPECT_NEAR(ledger->Today().hourly[1].profit, cardDue - cardCost, 1e-4);
  serve(ModePayement::Cash, 700.f);  // 05:45 PM: the last hour
  EXPECT_NEAR(ledger->Today().hourly[8].sales, due, 1e-4);
  EXPECT_NEAR(ledger->Today().costOfGoods, cardCost + 2.0 * units, 1e-4);
  EXPECT_NEAR(ledger->Today().profit(), 1.5 * (cardDue / 3.5 + units), 1e-4);
  EXPECT_EQ(ledger->Today().served, 2);
  EXPECT_TRUE(balanced());

  controller->gameObject()->GetComponent<ToviUI>()->CashReward("");  // a rewarded ad's cash
  engine::GameObject::FindObjectOfType<ComputerController>(true)->GetRewardValue();
  EXPECT_NEAR(ledger->Today().rewards, 230.0, 1e-4);
  Store().SetFloat(ToviRef::StoreLevel, 2.f);
  controller->gameObject()->GetComponent<ToviUI>()->PanelComputer->SetActive(true);  // the licence page
  controller->customizationPage->SetActive(true);
  controller->customizationPage->GetComponent<CustomizationPage>()->SelectedTab(1);
  Frames(1);
  LicenseManager::instance->PerformAction(1);
  ASSERT_EQ(Store().GetInt(ToviRef::LicenseFlag(1)), 1);
  EXPECT_NEAR(ledger->Today().purchases, 100.0, 1e-4);
  EXPECT_TRUE(balanced());
  EXPECT_GE(ledger->Today().deliveries, 1);  // the first play's box

  // After six the reported evening lasts until the next day, though the register clears its flag.
  Clear();
  reg->TotalClients = 0;
  clock->timer = 720.f;
  Frames(3);
  EXPECT_FALSE(clock->dayEnd);
  EXPECT_TRUE(game::AutomationState().Find("dayEnd")->AsBool());
  EXPECT_TRUE(balanced());
}

TEST_F(Customers, EmptyBasketIsReleasedAndTheNextCustomerServed) {
  Allow(1);
  Store().SetFloat(ToviRef::LevelPickedValue, 0.f);
  Shelf("Display Water", {-1.5f, 0.f, 6.5f}, 6);  // a unit of no known kind yields nothing
  reg->IsLocked = true;
  NPC* npc = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
  npc->CheckpriceOnce = true;
  engine::Ref<NPC> ref(npc);
  ASSERT_TRUE(RunUntil([&] { return !ref || ref->FinishShopping; }, 90)) << npc->StateName();
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->Items.empty());
  EXPECT_TRUE(ref->releasedWithoutSale);
  EXPECT_FALSE(reg->IsBussy);
  EXPECT_EQ(reg->TotalClients, 0);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::LevelPickedValue, 0.f), 0.f);
  EXPECT_EQ(Store().GetInt("totalCheckOuts", 0), 0);
  EXPECT_EQ(DayLedger::instance->Today().turnedAway[static_cast<int>(TurnAway::NothingToBuy)], 1);
  EXPECT_EQ(DayLedger::instance->Today().served, 0);
}

// The player's paying flag stays up while the camera flies back from a payment; the next customer
// at the counter is reported paying only once its products are scanned and the payment asked for.
TEST_F(Customers, ACustomerIsReportedPayingOnlyOnceAskedToPay) {
  Allow(1);
  Store().SetFloat("Water", 3.5f);
  Shelf("Shelf Water", {-1.5f, 0.f, 6.5f}, 8, 2.f);
  reg->IsLocked = true;
  flags->IsLocked = true;
  NPC* npc = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
  npc->itemNotFound = false;
  npc->CheckpriceOnce = true;
  ASSERT_TRUE(RunUntil([&] { return flags->IsBusyWithItems && reg->ProductsOnCounter() > 0; }, 120));
  Seconds(3);                       // every product laid out
  flags->IsCheckingMethode = true;  // left up by the last customer's payment
  const engine::DataValue before = game::RegisterReport();
  ASSERT_NE(before.Find("paymentMode"), nullptr);
  EXPECT_TRUE(before.Find("paymentMode")->IsNull()) << before.Dump();
  EXPECT_TRUE(before.Find("due")->IsNull()) << before.Dump();
  flags->IsCheckingMethode = false;  // the camera is home
  ScanAll();
  ASSERT_TRUE(RunUntil([&] { return reg->paymentOffered(); }, 10));
  const engine::DataValue asked = game::RegisterReport();
  EXPECT_TRUE(asked.Find("paymentMode")->IsString()) << asked.Dump();
}

// Carving crates in a ring around a point: nothing inside can get out.
void Pen(glm::vec3 c, float r) {
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* g = engine::GameObject::Create("Crate");
    const bool alongX = i < 2;
    const float s = i % 2 == 0 ? -1.f : 1.f;
    g->transform()->SetPosition(c + (alongX ? glm::vec3(0, 0.5f, s * r) : glm::vec3(s * r, 0.5f, 0)));
    auto* o = g->AddComponent<engine::NavMeshObstacle>();
    o->carving = true;
    o->carveOnlyStationary = false;
    o->size = alongX ? glm::vec3(2 * r + 0.6f, 1, 0.4f) : glm::vec3(0.4f, 1, 2 * r + 0.6f);
  }
}

TEST_F(Customers, BoxedInCustomerGivesUpAndIsRemoved) {
  Allow(1);
  Store().SetFloat(ToviRef::LevelPickedValue, 0.f);
  NPC* npc = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
  Seconds(1.0);
  engine::Ref<NPC> ref(npc);
  Pen(npc->transform()->position(), 0.9f);
  scene->GetSystem<engine::NavMeshWorld>()->FlushCarving();
  Seconds(19.0);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(ref->ItsTooLong);
  ASSERT_TRUE(RunUntil([&] { return !ref || ref->ItsTooLong; }, 3));
  // Cannot even reach the exit: removed where it stands, and the spawner counts it gone.
  ASSERT_TRUE(RunUntil([&] { return !ref; }, 22));
  Frames(1);
  EXPECT_EQ(spawner->TotalItems, static_cast<int>(Live().size()));
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::LevelPickedValue, 0.f), 0.f);
  EXPECT_EQ(DayLedger::instance->Today().gaveUp, 1);
}

TEST_F(Customers, ShelfWalledInByFurnitureIsSkipped) {
  Allow(1);
  TestShelf* walled = Shelf("Shelf Walled", {-4.f, 0.f, 7.f}, 4);
  TestShelf* open = Shelf("Shelf Open", {2.f, 0.f, 7.f}, 4);
  Pen(walled->stand->position(), 0.8f);
  scene->GetSystem<engine::NavMeshWorld>()->FlushCarving();
  NPC* npc = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
  npc->CheckpriceOnce = true;
  ASSERT_TRUE(RunUntil([&] { return npc->SelectedShelf; }, 30));
  EXPECT_EQ(npc->SelectedShelf.get(), static_cast<engine::Component*>(open));
  EXPECT_FALSE(walled->onUse);
}

TEST_F(Customers, ShopStatesTurnCustomersAway) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* message;  // "" for none
    bool goesAway;
    int reason;  // counted in the day's record; -1 for none
  };
  const Case cases[] = {
      {"closed", [&] { flags->IsClosed = true; }, "Comeback Later Shop Is CLOSED!", true,
       static_cast<int>(TurnAway::ShopClosed)},
      {"empty", [&] { controller->TotalItems = 0; }, "Comeback Later Shop Is EMPTY!", true,
       static_cast<int>(TurnAway::ShopEmpty)},
      {"full",
       [&] {
         Shelf("Shelf Busy", {-1.5f, 0.f, 6.5f}, 4)->onUse = true;
       },
       "Store IS Full! ComeBackLater", true, static_cast<int>(TurnAway::StoreFull)},
      {"no shelf", [] {}, "", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (NPC* n : Live()) engine::Destroy(n->gameObject());
    for (CustomerShelf* s : std::vector<CustomerShelf*>(CustomerShelf::All()))
      engine::Destroy(s->ShelfComponent()->gameObject());
    Frames(2);
    flags->IsClosed = false;
    controller->TotalItems = 1;
    c.setUp();
    spawner->TotalItems = 0;
    Allow(1);
    NPC* npc = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
    engine::Ref<NPC> ref(npc);
    Frames(1);
    const float patience = npc->IsWaitingTooLong;
    const DayRecord before = DayLedger::instance->Today();
    RunUntil([&] { return !ref || ref->IsGoAway; }, 30);
    Seconds(0.5);
    // Others may have come and gone meanwhile, all for the same reason.
    for (int r = 0; r < kTurnAwayCount; ++r) {
      const int more = DayLedger::instance->Today().turnedAway[static_cast<std::size_t>(r)] -
                       before.turnedAway[static_cast<std::size_t>(r)];
      if (r == c.reason)
        EXPECT_GE(more, 1) << TurnAwayKey(static_cast<TurnAway>(r));
      else
        EXPECT_EQ(more, 0) << TurnAwayKey(static_cast<TurnAway>(r));
    }
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->IsGoAway, c.goesAway);
    if (*c.message) {
      EXPECT_TRUE(Said(c.message));
    }
    if (!c.goesAway) {
      EXPECT_TRUE(ref->Arrived);
      EXPECT_FLOAT_EQ(ref->IsWaitingTooLong, patience);  // no countdown without shelves
    }
  }
}

TEST_F(Customers, ATurnedAwayCustomerRaisesNoNoticeOverAnOpenScreen) {
  ToviUI* ui = controller->gameObject()->GetComponent<ToviUI>();
  ui->PanelComputer->SetActive(true);
  flags->IsClosed = true;
  Allow(1);
  NPC* npc = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
  engine::Ref<NPC> ref(npc);
  ASSERT_TRUE(RunUntil([&] { return !ref || ref->IsGoAway; }, 30));
  ASSERT_TRUE(ref);
  EXPECT_TRUE(npc->transform()->GetChild(0)->gameObject()->activeSelf());  // its bubble says it
  EXPECT_FALSE(Said("Comeback Later Shop Is CLOSED!"));
  // The evening banner steps aside too, and is back once the computer closes.
  engine::GameObject* evening = engine::GameObject::Find("EveningBanners", true);
  ASSERT_NE(evening, nullptr);
  EXPECT_FALSE(evening->activeSelf());
  ui->PanelComputer->SetActive(false);
  Frames(1);
  EXPECT_TRUE(evening->activeSelf());
}

TEST_F(Customers, NoStockedShelfWithinItsPatienceCountsAsWaitedTooLong) {
  Shelf("Shelf Bare", {-1.5f, 0.f, 6.5f}, 0);
  controller->TotalItems = 1;  // stock elsewhere: the shop is not empty
  Allow(1);
  NPC* npc = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
  engine::Ref<NPC> ref(npc);
  ASSERT_TRUE(RunUntil([&] { return !ref || ref->ItsTooLong; }, 30));
  Seconds(0.5);
  EXPECT_EQ(DayLedger::instance->Today().turnedAway[static_cast<int>(TurnAway::WaitedTooLong)], 1);
  EXPECT_EQ(DayLedger::instance->Today().gaveUp, 0);
}

TEST_F(Customers, QueuePlacesAreHalfAMetreApartAndMoveUp) {
  Allow(3);
  for (float x : {-4.f, -1.f, 2.f}) Shelf("Shelf Water", {x, 0.f, 7.f}, 4);
  Store().SetFloat("Water", 0.f);  // a zero price is never refused
  ASSERT_TRUE(RunUntil([&] { return Live().size() == 3; }, 1));
  std::vector<engine::Ref<NPC>> people;
  for (NPC* n : Live()) people.emplace_back(n);
  ASSERT_TRUE(RunUntil(
      [&] {
        for (auto& p : people)
          if (!p || !p->IsArrivedCashier) return false;
        return true;
      },
      200))
      << [&] {
           std::string out;
           for (auto& q : people)
             if (q) {
               const glm::vec3 p = q->transform()->position();
               out += q->StateName() + " place " + std::to_string(q->QueuePlace()) + " at " + std::to_string(p.x) +
                      "," + std::to_string(p.z) + " items " + std::to_string(q->Items.size()) + "; ";
             } else {
               out += "gone; ";
             }
           return out;
         }();
  engine::Transform* head =
      reg->gameObject() ? engine::GameObject::FindObjectOfType<ToviNPC>()->PayingZone.get() : nullptr;
  ASSERT_NE(head, nullptr);
  auto* queue = head->gameObject()->GetComponent<CashPositionIndex>();
  ASSERT_NE(queue, nullptr);
  ASSERT_EQ(queue->ListNPC.size(), 3u);
  auto placeOf = [&](int i) { return head->position() - head->forward() * (0.5f * static_cast<float>(i)); };
  for (int i = 0; i < 3; ++i) {
    NPC* n = queue->ListNPC[static_cast<std::size_t>(i)]->GetComponent<NPC>();
    EXPECT_EQ(n->QueuePlace(), i);
    const glm::vec3 p = n->transform()->position();
    EXPECT_LT(glm::length(glm::vec2(p.x - placeOf(i).x, p.z - placeOf(i).z)), 0.35f) << i;
  }
  // The head gives up: the others move up one place each.
  engine::Ref<NPC> second(queue->ListNPC[1]->GetComponent<NPC>());
  queue->ListNPC[0]->GetComponent<NPC>()->GiveUp();
  EXPECT_EQ(reg->TotalClients, 2);
  Frames(2);
  ASSERT_TRUE(RunUntil([&] { return second->QueuePlace() == 0 && second->IsArrivedCashier; }, 10));
  const glm::vec3 p = second->transform()->position();
  EXPECT_LT(glm::length(glm::vec2(p.x - placeOf(0).x, p.z - placeOf(0).z)), 0.35f);
}

TEST_F(Customers, SideCashierServesInItsOwnTimeAndCreditsTheCost) {
  engine::GameObject* g = engine::GameObject::Create("SideCashier");
  auto* side = g->AddComponent<SideCashier>();
  side->ArrivePoint = engine::GameObject::Create("ArrivePoint", g->transform())->transform();
  side->ArrivePoint->SetPosition({-3.f, 0.f, 4.f});
  for (int i = 0; i < 5; ++i) side->Slots.emplace_back(engine::GameObject::Create("Slot", g->transform())->transform());
  Frames(1);
  // A customer that has shopped: three products.
  Allow(1);
  NPC* npc = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
  for (float cost : {1.25f, 2.f, 0.5f}) {
    engine::GameObject* p = engine::GameObject::Create("Thing", npc->transform());
    p->AddComponent<ItemInfo>()->Priceitem = cost;
    npc->Items.emplace_back(p->GetComponent<ItemInfo>());
  }
  Store().SetFloat(ToviRef::CashValue, 10.f);
  npc->WaitingTime = 0.f;
  npc->GoToPose();  // both queues empty: the main register wins a tie
  EXPECT_TRUE(npc->AtMainRegister());
  reg->Forget(npc->transform());
  // Make the register's queue longer so the side cashier is chosen.
  npc->GiveUp();
  npc->ItsTooLong = false;
  npc->LastStep = false;
  reg->TotalClients = 1;
  npc->GoToPose();
  ASSERT_FALSE(npc->AtMainRegister());
  ASSERT_TRUE(RunUntil([&] { return side->IsBusy; }, 20));
  const float started = engine::Time::time;
  engine::Ref<NPC> ref(npc);
  ASSERT_TRUE(RunUntil([&] { return !ref || ref->FinishShopping; }, 10));
  EXPECT_NEAR(engine::Time::time - started, 3 * (0.8 + 0.2) + 0.5, 0.1);
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::CashValue, 0.f), 13.75f);
  EXPECT_EQ(side->TotalClients, 0);
  EXPECT_TRUE(Said("EMPLOYEE SOLD: $3.75"));
}

}  // namespace

#include "StockedShelf.h"

namespace {

// The shop's own side checkout stands in the first expansion's room: closed off (and never chosen)
// until that expansion is bought, then customers walk in to it, its employee serves them, and the
// sale is credited.
TEST_F(Customers, TheShopsSideCashierServesOnceTheFirstExpansionIsOpen) {
  engine::GameObject* staff = engine::GameObject::Find("Store/SideCheckout/SideCashier", true);
  ASSERT_NE(staff, nullptr);
  SideCashier* side = staff->GetComponent<SideCashier>();
  ASSERT_NE(side, nullptr);
  ASSERT_TRUE(side->ArrivePoint && side->_anim && side->Slots.size() >= 5);
  Frames(2);
  EXPECT_FALSE(staff->activeInHierarchy());
  EXPECT_TRUE(engine::GameObject::FindObjectsOfType<SideCashier>().empty());

  Store().SetString(ToviRef::ExpandBoxOne, "done");
  controller->UpdateBoxsRoom();
  Frames(3);
  ASSERT_TRUE(staff->activeInHierarchy());
  // The walk from the door to the queue's head goes round the counter, through the open wing.
  engine::NavMeshWorld* nav = scene->GetSystem<engine::NavMeshWorld>();
  ASSERT_TRUE(nav->hasMesh());

  Clear();
  Allow(2);
  spawner->TimeBtw = 0.5f;
  Store().SetFloat("Water", 3.f);
  Store().SetFloat(ToviRef::CashValue, 100.f);
  Shelf("Shelf Water", {-1.5f, 0.f, 6.5f}, 12, 2.f);
  // Nobody stands behind the main counter: the first customer waits there, so the second finds the
  // side checkout's queue shorter.
  NPC* atSide = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (NPC* n : Live())
          if (n->LastStep && !n->AtMainRegister()) atSide = n;
        return atSide != nullptr;
      },
      120));
  engine::Ref<NPC> ref(atSide);
  ref->CheckpriceOnce = true;
  ASSERT_TRUE(RunUntil([&] { return !ref || side->IsBusy; }, 60)) << (ref ? ref->StateName() : "gone");
  ASSERT_TRUE(ref);
  const glm::vec3 stand = ref->transform()->position(), head = side->ArrivePoint->position();
  EXPECT_LT(glm::length(glm::vec2(stand.x - head.x, stand.z - head.z)), 0.3f) << "served where it queued";
  const int products = static_cast<int>(ref->Items.size());
  ASSERT_GE(products, 1);
  ASSERT_TRUE(RunUntil([&] { return !ref || ref->FinishShopping; }, 10));
  // The employee sells at the purchase price.
  EXPECT_TRUE(Said("EMPLOYEE SOLD: $" + std::to_string(2 * products)));
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::CashValue, 0.f), 100.f + 2.f * static_cast<float>(products));
  EXPECT_EQ(side->TotalClients, 0);
  // And out through the shop again.
  ASSERT_TRUE(RunUntil([&] { return !ref; }, 60));
}

// With the shop's real furniture of each kind: the customer takes its products through the rows,
// which count them off, and a unit holding one product yields exactly that one.
TEST_F(Customers, RealShelfRowsGiveUpTheirProducts) {
  struct Case {
    const char *furniture, *product;
    int stocked, atMost;
  } cases[] = {{"GeneralShelf", "VANILLA YOGURT", 1, 1},
               {"GeneralShelf", "VANILLA YOGURT", 8, 5},
               {"DairyFridge", "VANILLA YOGURT", 4, 3},
               {"IceFreezer", "CHOCO BAR", 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.furniture) + " " + std::to_string(c.stocked));
    Clear();
    for (CustomerShelf* s : std::vector<CustomerShelf*>(CustomerShelf::All()))
      engine::Destroy(s->ShelfComponent()->gameObject());
    Frames(1);
    controller->TotalItems = 0;
    Store().SetFloat(c.product, 0.f);
    ToviShelf* shelf = stockedshelf::Place(c.furniture, c.product, {-1.5f, 0.f, 6.5f}, 180.f, c.stocked);
    ASSERT_NE(shelf, nullptr);
    Frames(1);
    ASSERT_EQ(shelf->TotalItems, c.stocked);
    EXPECT_EQ(controller->TotalItems, c.stocked);
    Allow(1);
    NPC* npc = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
    engine::Ref<NPC> ref(npc);
    ASSERT_TRUE(RunUntil([&] { return !ref || ref->LastStep; }, 90)) << npc->StateName();
    ASSERT_TRUE(ref);
    const int taken = static_cast<int>(ref->Items.size());
    EXPECT_GE(taken, 1);
    EXPECT_LE(taken, c.atMost);
    EXPECT_EQ(shelf->TotalItems, c.stocked - taken);
    EXPECT_FALSE(shelf->IsOnUse);
    for (auto& item : ref->Items) EXPECT_TRUE(item->transform()->IsChildOf(ref->ShoppingBasket.get()));
  }
}

}  // namespace

namespace {

// The evening with customers still queued: the notices once, the "still inside" screen until
// the last one is gone, then the closing screen once and the day-end flag cleared; the day's
// figures on the end-of-day panel.
TEST_F(Customers, EveningWaitsForTheCustomersInside) {
  Allow(2);
  for (float x : {-4.f, 2.f}) Shelf("Shelf Water", {x, 0.f, 7.f}, 4);
  Store().SetFloat("Water", 0.f);
  ASSERT_TRUE(RunUntil([&] { return reg->TotalClients == 2; }, 120));
  spawner->LimitCharacter = 0;
  StoreDayEnd::Set(true);
  auto count = [&](const std::string& text) {
    int n = 0;
    for (const auto& s : controller->NotificationsOnScreen()) n += s == text ? 1 : 0;
    return n;
  };
  int inside = 0, night = 0;
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    inside = std::max(inside, count("YOU NEED TO DEAL ALL CUSTOMERS INSIDE SHOP"));
    night = std::max(night, count("NO NEW CUSTOMER WILL COME AT NIGHT"));
  }
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(night, 1);
  ASSERT_TRUE(reg->dayEndCanvas2 && reg->dayEndCanvas1);
  EXPECT_TRUE(reg->dayEndCanvas2->activeSelf());
  EXPECT_FALSE(reg->dayEndCanvas1->activeSelf());
  EXPECT_TRUE(StoreDayEnd::Get());
  // Both leave the queue (served or not, they are gone from it).
  for (NPC* n : Live())
    if (n->LastStep) n->GiveUp();
  Frames(2);
  EXPECT_EQ(reg->TotalClients, 0);
  EXPECT_FALSE(StoreDayEnd::Get());
  EXPECT_TRUE(reg->dayEndCanvas1->activeSelf());
  EXPECT_FALSE(reg->dayEndCanvas2->activeSelf());
  EXPECT_FALSE(Said("NO NEW CUSTOMER WILL COME AT NIGHT"));  // shown once for the evening
  // The end-of-day panel sums the day's orders.
  reg->totalOrderProfitList = {1.5f, 2.f};
  reg->totalPurchasingPriceList = {2.f, 1.f};
  reg->totalSalePriceList = {3.5f, 3.f};
  reg->EndDayBtnPressend();
  ASSERT_TRUE(reg->_endDayPanel->activeSelf());
  engine::Transform* figures = reg->_endDayPanel->transform()->GetChild(0)->GetChild(0);
  const char* expect[3] = {"$3.50", "$3.00", "$6.50"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(figures->GetChild(i + 1)->gameObject()->GetComponent<engine::Text>()->text, expect[i]);
}

}  // namespace

namespace {

// A served customer walks out past the queue without shoving it out of place, and a queue whose
// checkout closes does not wait for ever.
TEST_F(Customers, LeavingCustomerPassesTheQueueAndNobodyWaitsAtAClosedCounter) {
  // Five in the queue: it reaches back across the way to the door.
  Allow(5);
  for (float x : {-5.f, -2.5f, 0.f, 2.5f}) Shelf("Shelf Water", {x, 0.f, 7.f}, 4);
  Shelf("Shelf Water", {-1.f, 0.f, 9.3f}, 4);
  Store().SetFloat("Water", 0.f);
  std::vector<engine::Ref<NPC>> people;
  ASSERT_TRUE(RunUntil([&] { return Live().size() == 5; }, 1));
  for (NPC* n : Live()) people.emplace_back(n);
  ASSERT_TRUE(RunUntil(
      [&] {
        for (auto& p : people)
          if (!p || !p->IsArrivedCashier) return false;
        return true;
      },
      300));
  spawner->LimitCharacter = 0;
  // Serve the head: pulled to the counter, then released as paid.
  reg->IsLocked = true;
  ASSERT_TRUE(RunUntil([&] { return flags->IsBusyWithItems; }, 20));
  NPC* head = reg->Serving();
  ASSERT_NE(head, nullptr);
  reg->IsLocked = false;
  reg->removeClient(head);
  engine::Ref<NPC> leaving(head);
  std::vector<std::pair<engine::Ref<NPC>, glm::vec3>> queued;
  for (auto& p : people)
    if (p && p.get() != head) queued.emplace_back(p, p->transform()->position());
  ASSERT_EQ(queued.size(), 4u);
  float worst = 0.f, closest = 1e9f;
  for (int i = 0; i < 60 * 8 && leaving; ++i) {
    Frames(1);
    for (auto& [p, at] : queued) {
      const glm::vec3 d = p->transform()->position() - at;
      // Moving up one place is allowed; being pushed sideways is not.
      worst = std::max(worst, std::abs(d.z));
      if (leaving) {
        const glm::vec3 gap = p->transform()->position() - leaving->transform()->position();
        closest = std::min(closest, std::sqrt(gap.x * gap.x + gap.z * gap.z));
      }
    }
  }
  EXPECT_LT(worst, 0.3f);
  EXPECT_GT(closest, 0.3f) << "walked around the queue, not through it";
  // The register goes: the queue does not stand there waiting for it.
  reg->gameObject()->SetActive(false);
  ASSERT_TRUE(RunUntil(
      [&] {
        for (auto& [p, at] : queued)
          if (p && !p->ItsTooLong) return false;
        return true;
      },
      2));
}

}  // namespace

namespace {

// A due of 150: no single note covers it, yet the payment ends with change the drawer can give.
TEST_F(Customers, CashPaymentOfAHundredAndFiftyEnds) {
  reg->PriceTotal->text = "150.00$";
  player->TakeAction_Cash();
  EXPECT_FLOAT_EQ(player->customerNote, 200.f);
  EXPECT_EQ(reg->customerReciving->text, "$200");
  EXPECT_EQ(reg->customerChange->text, "$50.00");
  player->AddValue(50.f);
  player->OkBtnPressed();
  Seconds(1.2);
  EXPECT_FLOAT_EQ(player->totalValue, 0.f);  // accepted and cleared
  EXPECT_FLOAT_EQ(player->customerNote, 0.f);
}

// Products priced at zero are never refused, however often they are judged.
TEST_F(Customers, ZeroPriceIsNeverRefused) {
  Store().SetFloat("Water", 0.f);
  Shelf("Shelf Water", {-1.5f, 0.f, 6.5f}, 12);
  int judged = 0;
  for (int i = 0; i < 12; ++i) {
    Clear();
    Allow(1);
    NPC* npc = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
    engine::Ref<NPC> ref(npc);
    ASSERT_TRUE(RunUntil([&] { return !ref || ref->CheckpriceOnce || ref->IsGoAway; }, 40));
    // A refusal is made in the same step as the judgement.
    if (ref && ref->CheckpriceOnce) {
      ++judged;
      EXPECT_FALSE(ref->ItsTooLong);
    }
  }
  EXPECT_GT(judged, 0);
}

// Customers speak with the voice their model's name gives them: the turn-away lines and the
// nod or head-shake at the counter, the men's lines for "male..." and the women's for "female...".
TEST_F(Customers, CustomersSpeakWithTheirOwnVoice) {
  struct Case {
    const char* name;
    std::function<void()> setUp;    // before the customer comes in
    std::function<void(NPC*)> act;  // once it is inside; none for a turn-away
    const char* line;               // the clip without its _low / _high ending
    const char* with;               // a sound of the counter heard with it, or ""
  };
  auto served = [&](NPC* npc) {
    reg->UsingCharacter = npc->transform();
    reg->IsBussy = true;
    reg->PriceTotal->text = "12.50$";
    player->value1.clear();
    player->inputText->text = "";
  };
  const Case cases[] = {
      {"closed", [&] { flags->IsClosed = true; }, nullptr, "voice_later", ""},
      {"full",
       [&] {
         Shelf("Shelf Busy", {-1.5f, 0.f, 6.5f}, 4)->onUse = true;
       },
       nullptr, "voice_later", ""},
      {"empty", [&] { controller->TotalItems = 0; }, nullptr, "voice_empty", ""},
      {"card refused", [] {},
       [&](NPC* npc) {
         served(npc);
         for (const char* k : {"1", "2"}) player->Input(k);
         player->CheckCardAmount();
       },
       "voice_no", "error"},
      {"card accepted", [] {},
       [&](NPC* npc) {
         served(npc);
         for (const char* k : {"1", "2", ".", "5"}) player->Input(k);
         player->CheckCardAmount();
       },
       "voice_yes", "chime_up"},
      {"change accepted", [] {},
       [&](NPC* npc) {
         served(npc);
         player->TakeAction_Cash();
         player->changeGivebackToCustomer = 0.5f;
         player->AddValue(0.5f);
         player->OkBtnPressed();
         Seconds(0.6);
       },
       "voice_yes", ""},
  };
  for (const char* voice : {"male_7", "female_7"}) {
    const bool female = voice[0] == 'f';
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(voice) + " " + c.name);
      for (NPC* n : Live()) engine::Destroy(n->gameObject());
      for (CustomerShelf* s : std::vector<CustomerShelf*>(CustomerShelf::All()))
        engine::Destroy(s->ShelfComponent()->gameObject());
      reg->UsingCharacter = nullptr;
      reg->IsBussy = false;
      Frames(2);
      flags->IsClosed = false;
      controller->TotalItems = 1;
      c.setUp();
      spawner->TotalItems = 0;
      Allow(1);
      NPC* npc = nullptr;
      ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 1));
      npc->gameObject()->name = voice;
      spawner->LimitCharacter = 0;  // only this one speaks
      engine::Ref<NPC> ref(npc);
      const std::string own = std::string(c.line) + (female ? "_high" : "_low");
      const std::string other = std::string(c.line) + (female ? "_low" : "_high");
      const int ownBefore = recorder->CountPlayed(own), otherBefore = recorder->CountPlayed(other);
      const int withBefore = *c.with ? recorder->CountPlayed(c.with) : 0;
      if (c.act) {
        c.act(npc);
      } else {
        RunUntil([&] { return !ref || ref->IsGoAway; }, 30);
      }
      EXPECT_EQ(recorder->CountPlayed(own), ownBefore + 1);
      EXPECT_EQ(recorder->CountPlayed(other), otherBefore);
      if (*c.with) {
        EXPECT_EQ(recorder->CountPlayed(c.with), withBefore + 1);
      }
    }
  }
  reg->UsingCharacter = nullptr;
  reg->IsBussy = false;
}

}  // namespace

// A customer's words read the right way round from wherever the player stands: behind the
// customer as well as in front, and from the side.
TEST_F(Customers, ASpeechBubbleTurnsToTheCameraAndIsNeverMirrored) {
  Allow(1);
  NPC* npc = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (npc = First()) != nullptr; }, 2));
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  engine::Transform* bubble = npc->transform()->GetChild(0);
  bubble->gameObject()->SetActive(true);  // as when the customer speaks
  ASSERT_NE(bubble->gameObject()->GetComponent<engine::Canvas>(), nullptr);
  const struct {
    const char* name;
    float yaw;  // where the camera stands around the customer, from its facing direction
  } views[] = {{"in front", 0}, {"behind", 180}, {"left", 90}, {"right", -90}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    const glm::vec3 facing = glm::normalize(glm::vec3(npc->transform()->forward().x, 0, npc->transform()->forward().z));
    const float a = glm::radians(v.yaw);
    const glm::vec3 dir(facing.x * std::cos(a) + facing.z * std::sin(a), 0,
                        -facing.x * std::sin(a) + facing.z * std::cos(a));
    const glm::vec3 eye = bubble->position() + 3.f * dir - glm::vec3(0, 0.4f, 0);
    camera->transform()->SetPosition(eye);
    camera->transform()->LookAt(bubble->position());
    Frames(1);
    camera->transform()->SetPosition(eye);  // the player's own look may have moved it this frame
    camera->transform()->LookAt(bubble->position());
    Frames(1);
    // A world canvas reads correctly looked at along its +Z with its +X to the viewer's right.
    const glm::vec3 toBubble = glm::normalize(bubble->position() - camera->transform()->position());
    EXPECT_GT(glm::dot(bubble->forward(), toBubble), 0.95f);
    EXPECT_GT(glm::dot(bubble->right(), camera->transform()->right()), 0.9f);
  }
}

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CameraPicking.h"
#include "engine/ui/UiSystem.h"

namespace {

// At the counter as a player stands there: the customer holds its card or note out over the
// counter, and a finger put where the card, the note or the hand holding it shows opens the
// terminal or the drawer, through the same pointer routing a real tap takes.
class HeldOut : public Customers, public ::testing::WithParamInterface<std::tuple<ModePayement, const char*>> {};

TEST_P(HeldOut, ATapOnTheHeldOutCardOrNoteOpensItsScreen) {
  const auto [mode, spot] = GetParam();
  scene->GetSystem<engine::UiSystem>()->SetWorldPicking(engine::CameraPhysicsPicking());
  Allow(1);
  Store().SetFloat("Water", 3.5f);
  Shelf("Shelf Water", {-1.5f, 0.f, 6.5f}, 8, 2.f);
  SetTutorialFlag(TutorialState::CheckOut, 1);
  player->EnterCashCounter();
  NPC* npc = ScannedCustomer(mode);
  ASSERT_NE(npc, nullptr);
  Seconds(2);  // well after the hand came up: it stays out
  engine::Transform* held = mode == ModePayement::Cash ? npc->CashHandy.get() : npc->Bankcard.get();
  ASSERT_TRUE(held->gameObject()->activeInHierarchy());
  // Above the counter top, in the view from behind the counter.
  engine::Transform* target = std::string(spot) == "hand" ? held->parent() : held->GetChild(0);
  const glm::vec3 at = target->position();
  EXPECT_GT(at.y, 1.0f) << "held out over the counter, not hanging at the side";
  const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(at);
  ASSERT_GT(screen.z, 0.f) << "in front of the camera";
  ASSERT_TRUE(screen.x > 0 && screen.x < engine::Screen::width && screen.y > 0 && screen.y < engine::Screen::height);
  engine::GameObject* panel = mode == ModePayement::Cash ? player->cashUiCanvas.get() : player->myCanvas.get();
  ASSERT_FALSE(panel->activeSelf());
  // Nothing of the first start's screens over the view.
  for (const char* cover : {"AdsManager/ConsentDialogue", "welcomeScreen", "ObjectiveScreen"})
    if (engine::GameObject* g = engine::GameObject::Find(cover)) g->SetActive(false);
  engine::Input::Feed(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 7, {screen.x, screen.y}));
  Frames(2);
  engine::Input::Feed(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, 7, {screen.x, screen.y}));
  Frames(2);
  EXPECT_TRUE(panel->activeSelf()) << "a tap at " << screen.x << ", " << screen.y << " hit " << [&] {
    engine::UiHit h = scene->GetSystem<engine::UiSystem>()->Raycast(screen);
    std::string path = h.object ? h.object->name : std::string("nothing");
    for (engine::Transform* t = h.object ? h.object->transform()->parent() : nullptr; t; t = t->parent())
      path = t->gameObject()->name + "/" + path;
    return path;
  }();
}

INSTANTIATE_TEST_SUITE_P(Counter, HeldOut,
                         ::testing::Combine(::testing::Values(ModePayement::MasterCard, ModePayement::Cash),
                                            ::testing::Values("held", "hand")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == ModePayement::Cash ? "Note" : "Card") + "_" +
                                  std::get<1>(info.param);
                         });

}  // namespace
