// A picture of the end-of-day panel in the real play scene, rendered through the GL backend
// (offscreen): the day's three sums, today's sales and profit by the hour and the last seven days.
// Pictures go to <build>/screenshots, or $TOVI_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "PictureFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/customers/CashRegister.h"
#include "game/hub/ToviUI.h"
#include "game/progress/DayLedger.h"
#include "game/progress/DayReportView.h"
#include "game/progress/TimeManager.h"

namespace {

using DayReportPicture = gametest::PictureTest;

TEST_F(DayReportPicture, ThePanelAfterADayOfSales) {
  engine::ServiceConfig::Overrides().consentDialog = false;
  // Six days before this one.
  engine::DataValue list = engine::DataValue::MakeArray();
  const double takings[6] = {42, 65, 58, 90, 74, 118};
  for (int d = 0; d < 6; ++d) {
    DayRecord r;
    r.day = d + 1;
    r.sales = takings[d];
    r.costOfGoods = takings[d] * (d == 2 ? 1.1 : 0.6);
    list.Push(r.ToData());
  }
  Store().SetString(DayLedger::kPastKey, list.Dump());
  Store().SetInt("DaysCounter", 7);
  Store().SetString("ToviLauncher", "done");
  Store().SetFloat("CashValue", 412.6f);
  Store().SetFloat("LevelStore", 3.f);
  Store().SetInt("EnergyValue", 86);
  StartPlayScene();
  TimeManager* clock = TimeManager::instance.get();
  auto* reg = engine::GameObject::FindObjectOfType<CashRegister>();
  ASSERT_TRUE(reg);
  clock->StartShop();
  // Each hour's takings as the register and the ledger count a sale.
  const float hourSales[9] = {8.5f, 14, 22.25f, 18, 26, 31.5f, 24, 19, 12.75f};
  for (int h = 0; h < 9; ++h) {
    clock->timer = clock->shopOpenDuration * (static_cast<float>(h) + 0.5f) / 9.f;
    const float cost = hourSales[h] * (h == 6 ? 1.2f : 0.55f);
    DayLedger::Sale(hourSales[h], cost, {});
    reg->totalSalePriceList.push_back(hourSales[h]);
    reg->totalPurchasingPriceList.push_back(cost);
    reg->totalOrderProfitList.push_back(hourSales[h] - cost);
  }
  clock->timer = clock->shopOpenDuration;
  Frames(3);
  ToviController::instance->gameObject()->GetComponent<ToviUI>()->dayEnd->onClick.Invoke();
  Frames(2);
  Draw("day-report.png");

  // The day's three sums: the register's takings, what the goods cost, and the difference.
  auto* view = engine::GameObject::FindObjectOfType<DayReportView>();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->gameObject()->activeInHierarchy()) << "the panel is open";
  engine::Transform* figures = view->transform()->parent()->Find("Figures");
  ASSERT_TRUE(figures && figures->childCount() == 4);
  auto figure = [&](int i) { return figures->GetChild(i + 1)->gameObject()->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(figure(0), "$63.60") << "profit";
  EXPECT_EQ(figure(1), "$112.40") << "purchase";
  EXPECT_EQ(figure(2), "$176.00") << "sale";

  // The hours: the best one, $31.50, under a scale of $50; the seventh at a loss.
  auto height = [](const engine::Ref<engine::Image>& bar) {
    return bar->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.y;
  };
  EXPECT_EQ(view->scaleLabels[0]->text, "$50");
  EXPECT_EQ(view->scaleLabels[1]->text, "$25");
  EXPECT_EQ(view->scaleLabels[2]->text, "$0");
  for (int h = 0; h < 9; ++h) {
    SCOPED_TRACE(h);
    const float cost = hourSales[h] * (h == 6 ? 1.2f : 0.55f);
    EXPECT_NEAR(height(view->salesBars[h]), hourSales[h] / 50.f * view->chartHeight, 0.01f);
    EXPECT_NEAR(height(view->profitBars[h]), std::abs(hourSales[h] - cost) / 50.f * view->chartHeight, 0.01f);
    EXPECT_EQ(view->profitBars[h]->color, h == 6 ? view->lossColour : view->profitColour);
  }

  // The week: six days before and today last, the third at a loss, today the tallest bar.
  const char* profits[7] = {"$17", "$26", "-$6", "$36", "$30", "$47", "$64"};
  for (int d = 0; d < 7; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(view->trendDays[d]->text, view->dayLabel + std::to_string(d + 1));
    EXPECT_EQ(view->trendValues[d]->text, profits[d]);
    EXPECT_EQ(view->trendBars[d]->color, d == 6 ? view->todayColour : d == 2 ? view->lossColour : view->profitColour);
  }
  EXPECT_NEAR(height(view->trendBars[6]), view->trendHeight, 0.01f);
  EXPECT_NEAR(height(view->trendBars[2]), 5.8f / 63.6f * view->trendHeight, 0.05f);
}

}  // namespace
