// A picture of the end-of-day panel in the real play scene, rendered through the GL backend
// (offscreen): the day's three sums, today's sales and profit by the hour and the last seven days.
// Pictures go to <build>/screenshots, or $TOVI_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "PictureFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ToviUI.h"
#include "game/customers/CashRegister.h"
#include "game/progress/DayLedger.h"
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
    DayLedger::Sale(hourSales[h], cost);
    reg->totalSalePriceList.push_back(hourSales[h]);
    reg->totalPurchasingPriceList.push_back(cost);
    reg->totalOrderProfitList.push_back(hourSales[h] - cost);
  }
  clock->timer = clock->shopOpenDuration;
  Frames(3);
  ToviController::instance->gameObject()->GetComponent<ToviUI>()->dayEnd->onClick.Invoke();
  Frames(2);
  Draw("day-report.png");
}

}  // namespace
