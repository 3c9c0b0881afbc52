#pragma once
// The day's report on the end-of-day panel: today's sales and profit hour by hour as pairs of
// bars under a scale, and the profit of the last seven days (today and the six before) as small
// bars with their day numbers. Filled from the day's ledger whenever the panel opens.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/DayLedger.h"

class DayReportView : public engine::Behaviour {
  TOVI_COMPONENT(DayReportView)

 public:
  static constexpr int kTrendDays = 7;

  float chartHeight = 300, trendHeight = 120;  // the tallest bar of each plot
  std::array<engine::Ref<engine::Image>, DayRecord::kHours> salesBars, profitBars;
  std::array<engine::Ref<engine::Text>, 3> scaleLabels;  // the scale at the top, half way and 0
  std::array<engine::Ref<engine::Image>, kTrendDays> trendBars;
  std::array<engine::Ref<engine::Text>, kTrendDays> trendDays, trendValues;
  glm::vec4 profitColour{0, 1, 0, 1}, lossColour{1, 0, 0, 1}, todayColour{1, 0.6f, 0, 1};
  std::string dayLabel = "DAY ";

  void OnEnable() override;
  // Draws `today` and the days before it (oldest first).
  void Show(const DayRecord& today, const std::vector<DayRecord>& before);
  // The top of the hourly scale for a largest figure: 1, 2 or 5 times a power of ten, at least 10.
  static double ScaleTop(double largest);

  void Fields(engine::FieldVisitor& v) override;
};
