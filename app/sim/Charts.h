#pragma once
// The simulator's PNG charts, drawn with cairo: money, profit and customers over the days.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/sim/DayRow.h"

namespace sim {

struct ChartSeries {
  std::string name;
  std::vector<double> values;  // one a day; missing or non-finite values are left out
  uint32_t rgb = 0x1f77b4;
};

struct Chart {
  enum class Kind { Lines, StackedBars };
  Kind kind = Kind::Lines;
  std::string title, xTitle = "Day", yTitle;
  bool dollars = false;   // tick labels "$1,200"; otherwise whole numbers of customers
  std::vector<int> days;  // the x labels, one a slot
  std::vector<ChartSeries> series;
};

// The PNG bytes of `chart` at width x height pixels; empty with *error if cairo fails.
std::string RenderChartPng(const Chart& chart, int width, int height, std::string* error);

// Renders and writes one chart (replacing the file whole).
bool WriteChart(const Chart& chart, const std::filesystem::path& file, int width, int height, std::string* error);

// The charts of a run.
Chart MoneyChart(const std::vector<DayRow>& days);       // money at the end of each day
Chart ProfitChart(const std::vector<DayRow>& days);      // sales, purchases and profit per day
Chart CustomersChart(const std::vector<DayRow>& days);   // served, turned away by reason, gave up
Chart ServedChart(const std::vector<DayRow>& days);      // served alone: beside hundreds turned away it is a sliver
Chart ShopChart(const std::vector<DayRow>& days);        // store level and energy at the end of each day
Chart DeliveriesChart(const std::vector<DayRow>& days);  // boxes delivered, deliveries still on their way

// Writes money.png, profit.png, customers.png, served.png, shop.png and deliveries.png into `folder` (which must
// exist). False with the first failure in *error; the other charts are still attempted.
bool WriteCharts(const std::vector<DayRow>& days, const std::filesystem::path& folder, std::string* error,
                 int width = 1200, int height = 700);

}  // namespace sim
