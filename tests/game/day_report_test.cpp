// The day's record in the real play scene: it outlives a restart during the day, joins the past
// days when the next day starts (or when the shop had closed before the game was quit), a list
// that is not ours is set aside, and the end-of-day panel draws the hours and the last days.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "GameTestUtil.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/hub/ToviUI.h"
#include "game/progress/DayLedger.h"
#include "game/progress/DayReportView.h"
#include "game/progress/EndDayScript.h"
#include "game/progress/TimeManager.h"

using gametest::GameTest;

namespace {

class DayReport : public GameTest {
 protected:
  // Closes the shop at 06:00 PM and opens the day's panel with the end-of-day button.
  void CloseAndOpenThePanel() {
    TimeManager::instance->StartShop();
    TimeManager::instance->timer = 720.f;
    Frames(3);
    ToviController::instance->gameObject()->GetComponent<ToviUI>()->dayEnd->onClick.Invoke();
  }
  void NextDay() {
    EndDayScript::instance->endDayPanel->transform()
        ->Find("Card/NextDay")
        ->gameObject()
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
    Frames(2);
  }
  // A sale in the given hour of the shop clock.
  void SaleAt(int hour, double total, double cost) {
    TimeManager* clock = TimeManager::instance.get();
    clock->StartShop();
    clock->timer = clock->shopOpenDuration * (static_cast<float>(hour) + 0.5f) / 9.f;
    DayLedger::Sale(total, cost, {});
  }
  static float Height(const engine::Ref<engine::Image>& bar) {
    if (!bar || !bar->gameObject()->activeSelf()) return 0.f;
    return bar->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.y;
  }
};

TEST_F(DayReport, TheDayGoesOnAfterARestartAndJoinsThePastWhenTheNextBegins) {
  StartPlayScene();
  EXPECT_EQ(DayLedger::instance->Today().moneyStart, 150.0);  // after the first play's money
  SaleAt(2, 12.5, 5);
  DayLedger::Sale(6, 2, {"WATER", "BIG EGG", "WATER"});
  DayLedger::Purchase(40, Spending::Stock);
  DayLedger::Purchase(250, Spending::Licence);
  DayLedger::EnergySpent(4);
  DayLedger::BoxOrdered();
  RestartPlayScene();  // quit and start again during the day
  DayRecord today = DayLedger::instance->Today();
  EXPECT_EQ(today.day, 1);
  EXPECT_EQ(today.moneyStart, 150.0);
  EXPECT_EQ(today.sales, 18.5);
  EXPECT_EQ(today.hourly[2].profit, 11.5);
  EXPECT_EQ(today.purchases, 290.0);
  EXPECT_EQ(today.spent.stock + today.spent.licences + today.spent.expansions, today.purchases);
  EXPECT_EQ(today.spent.licences, 250.0);
  EXPECT_EQ(today.energySpent, 4);
  EXPECT_EQ(today.boxesOrdered, 1);
  EXPECT_EQ(today.unitsSold, (std::map<std::string, int>{{"BIG EGG", 1}, {"WATER", 2}}));

  CloseAndOpenThePanel();
  NextDay();
  ASSERT_EQ(DayLedger::PastDays().size(), 1u);
  EXPECT_EQ(DayLedger::PastDays()[0].day, 1);
  EXPECT_EQ(DayLedger::PastDays()[0].sales, 18.5);
  today = DayLedger::instance->Today();
  EXPECT_EQ(today.day, 2);
  EXPECT_EQ(today.sales, 0.0);
  EXPECT_EQ(today.moneyStart, Store().GetFloat("CashValue"));

  // Quit in the evening of day 2, after closing and before the next day: day 2 is over all the same.
  SaleAt(4, 3, 1);
  TimeManager::instance->timer = 720.f;
  Frames(1);
  RestartPlayScene();
  ASSERT_EQ(DayLedger::PastDays().size(), 2u);
  EXPECT_EQ(DayLedger::PastDays()[1].day, 2);
  EXPECT_EQ(DayLedger::PastDays()[1].sales, 3.0);
  EXPECT_EQ(DayLedger::instance->Today().day, 3);

  // The automation state reports both.
  const engine::DataValue state = game::AutomationState();
  EXPECT_EQ(state.Find("today")->Find("day")->AsNumber(), 3.0);
  EXPECT_EQ(state.Find("pastDays")->size(), 2u);
  EXPECT_EQ(state.Find("pastDays")->AsArray()[0].Find("profit")->AsNumber(), 11.5);
  EXPECT_EQ(state.Find("pastDays")->AsArray()[0].Find("unitsSold")->Find("WATER")->AsNumber(), 2.0);
  EXPECT_EQ(state.Find("today")->Find("turnedAway")->size(), static_cast<std::size_t>(kTurnAwayCount));
}

// From the next-day button until the next day's scene starts, the finished day is listed once.
TEST_F(DayReport, AFinishedDayIsNotAlsoToday) {
  StartPlayScene();
  SaleAt(2, 4, 1);
  CloseAndOpenThePanel();
  EndDayScript::instance->endDayPanel->transform()
      ->Find("Card/NextDay")
      ->gameObject()
      ->GetComponent<engine::Button>()
      ->onClick.Invoke();
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const engine::DataValue state = game::AutomationState();
    const engine::DataValue* today = state.Find("today");
    ASSERT_TRUE(state.Find("pastDays")->size() >= 1u);
    const double lastPast = state.Find("pastDays")->AsArray().back().Find("day")->AsNumber();
    EXPECT_EQ(lastPast, 1.0);
    if (today && !today->IsNull()) {
      EXPECT_NE(today->Find("day")->AsNumber(), lastPast);
    }
    Frames(1);
  }
}

TEST_F(DayReport, AListThatIsNotOursIsSetAsideAndStartsAgain) {
  for (const char* text : {"{not json", R"({"day": 1})", R"([{"day": 1, "sales": "lots"}])"}) {
    SCOPED_TRACE(text);
    Store().SetString(DayLedger::kPastKey, text);
    const uint64_t since = engine::Log::lastSeq();
    StartPlayScene();
    EXPECT_TRUE(DayLedger::PastDays().empty());
    EXPECT_TRUE(engine::Log::Contains("\"DayReports\"", since));
    EXPECT_EQ(Store().GetString("DayReportsBroken"), text);
    CloseAndOpenThePanel();
    NextDay();
    EXPECT_EQ(DayLedger::PastDays().size(), 1u);
    Store().DeleteAll();
  }
  // A broken running day is set aside the same way and the day starts afresh.
  Store().SetString(DayLedger::kTodayKey, "[1, 2");
  StartPlayScene();
  EXPECT_EQ(Store().GetString("DayTodayBroken"), "[1, 2");
  EXPECT_EQ(DayLedger::instance->Today().sales, 0.0);
}

TEST_F(DayReport, ThePanelDrawsTheHoursAndTheLastSevenDays) {
  StartPlayScene();
  // Eight days before this one, so the trend shows only the last six of them.
  engine::DataValue list = engine::DataValue::MakeArray();
  for (int d = 1; d <= 8; ++d) {
    DayRecord r;
    r.day = d;
    r.sales = 10.0 * d;
    r.costOfGoods = d == 8 ? 100.0 : 5.0 * d;  // day 8 lost money
    list.Push(r.ToData());
  }
  Store().SetString(DayLedger::kPastKey, list.Dump());
  Store().SetInt("DaysCounter", 9);
  Store().DeleteKey(DayLedger::kTodayKey);  // day 9 starts afresh
  RestartPlayScene();
  SaleAt(0, 40, 30);
  SaleAt(3, 20, 5);
  SaleAt(8, 35, 35);
  CloseAndOpenThePanel();

  DayReportView* view = EndDayScript::instance->endDayPanel->GetComponentInChildren<DayReportView>();
  ASSERT_TRUE(view && view->gameObject()->activeInHierarchy());
  const float h = view->chartHeight;  // the largest figure is 40: the scale tops at $50
  EXPECT_EQ(view->scaleLabels[0]->text, "$50");
  const float sales[9] = {40, 0, 0, 20, 0, 0, 0, 0, 35}, profit[9] = {10, 0, 0, 15, 0, 0, 0, 0, 0};
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(Height(view->salesBars[static_cast<std::size_t>(i)]), sales[i] / 50 * h, 0.01f) << "hour " << i;
    EXPECT_NEAR(Height(view->profitBars[static_cast<std::size_t>(i)]), profit[i] / 50 * h, 0.01f) << "hour " << i;
  }
  // Days 3 to 8, then today (day 9) in the last place.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(view->trendDays[static_cast<std::size_t>(i)]->text, "DAY " + std::to_string(i + 3));
  EXPECT_EQ(view->trendValues[5]->text, "-$20");
  EXPECT_EQ(view->trendBars[5]->color, view->lossColour);
  EXPECT_EQ(view->trendValues[6]->text, "$25");
  EXPECT_EQ(view->trendBars[6]->color, view->todayColour);
  // The three sums stay as the register shows them.
  engine::Transform* figures = EndDayScript::instance->endDayPanel->transform()->Find("Card/Figures");
  EXPECT_EQ(figures->GetChild(1)->gameObject()->GetComponent<engine::Text>()->text, "$0.00");
}

// Days kept by an older game lack the later fields: they load with those at 0. A later field of the
// wrong kind makes the record not ours.
TEST(DayRecordData, OlderDaysLoadAndWrongFieldsAreRefused) {
  const std::string older =
      R"({"day": 3, "moneyStart": 100, "sales": 20, "costOfGoods": 8, "purchases": 12, "rewards": 0,
          "served": 4, "gaveUp": 0, "deliveries": 1, "adsShown": 2, "turnedAway": {"shopClosed": 0,
          "shopEmpty": 1, "storeFull": 0, "priceTooHigh": 0, "waitedTooLong": 0, "nothingToBuy": 0}})";
  const std::optional<DayRecord> old = DayRecord::FromData(*engine::DataValue::Parse(older));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->purchases, 12.0);
  EXPECT_EQ(old->spent.stock, 0.0);
  EXPECT_EQ(old->energySpent, 0);
  EXPECT_EQ(old->boxesOrdered, 0);
  EXPECT_TRUE(old->unitsSold.empty());

  DayRecord r = *old;
  r.spent = {10, 2, 0};
  r.energySpent = 6;
  r.boxesOrdered = 3;
  r.unitsSold = {{"WATER", 5}};
  const std::optional<DayRecord> back = DayRecord::FromData(r.ToData());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->spent.licences, 2.0);
  EXPECT_EQ(back->boxesOrdered, 3);
  EXPECT_EQ(back->unitsSold, r.unitsSold);

  for (const char* wrong : {R"("energySpent": -1)", R"("unitsSold": {"WATER": "five"})", R"("purchasesBy": [1])"}) {
    SCOPED_TRACE(wrong);
    std::string text = older;
    text.insert(1, std::string(wrong) + ", ");
    EXPECT_FALSE(DayRecord::FromData(*engine::DataValue::Parse(text)));
  }
}

TEST(DayReportScale, TopsAtOneTwoOrFiveTimesAPowerOfTen) {
  const double cases[][2] = {{0, 10},  {7, 10},   {10, 10},   {11, 20},    {40, 50},
                             {50, 50}, {51, 100}, {240, 500}, {1999, 2000}};
  for (const auto& c : cases) EXPECT_EQ(DayReportView::ScaleTop(c[0]), c[1]) << c[0];
}

}  // namespace
