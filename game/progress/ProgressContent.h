#pragma once
// Designer texts and numbers of the day and the tutorial (content/progress.json).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/progress/TutorialState.h"

namespace game {

struct TutorialHint {
  TutorialState step = TutorialState::LookAround;
  std::string title;
  std::string text;
  std::string button;       // HUD button whose hint marker shows with the hint ("" for none)
  std::string target;       // world object the waypoint arrow points at: box, shelf, pricetag, bin, door, counter,
                            // queue (the counter while customers wait),
                            // computer, delivery ("" for none)
  bool overPanels = false;  // shown over the full-screen panels (the computer), not under them
};

// How the end-of-day panel draws the day: its size, the hourly chart and the seven-day trend.
struct DayReportLook {
  glm::vec2 panelSize{1560, 900};
  float figuresWidth = 620;         // the left column with the day's three sums
  glm::vec2 chartSize{820, 330};    // the plot area of the hourly chart
  float barWidth = 30, barGap = 6;  // the two bars of an hour and the space between them
  glm::vec2 trendSize{820, 150};    // the plot area of the trend
  float trendBarWidth = 64;
  float labelSize = 26, titleSize = 34;  // text sizes
  glm::vec4 salesColour{0.2f, 0.56f, 0.9f, 1}, profitColour{0.18f, 0.72f, 0.42f, 1};
  glm::vec4 lossColour{0.91f, 0.3f, 0.26f, 1}, gridColour{0.11f, 0.15f, 0.25f, 0.12f};
  glm::vec4 todayColour{0.98f, 0.65f, 0.15f, 1}, textColour{0.38f, 0.43f, 0.53f, 1};
  std::string chartTitle = "TODAY BY THE HOUR", trendTitle = "PROFIT, LAST 7 DAYS";
  std::string salesLegend = "SALES", profitLegend = "PROFIT", dayLabel = "DAY ";
  std::vector<std::string> hourLabels{"9", "10", "11", "12", "1", "2", "3", "4", "5"};
};

struct ProgressContent {
  float shopOpenDuration = 720.f;
  // Switches beyond the game as designed, both off unless the content turns them on. With
  // `priceJudgedAgainstMarket` a judging customer refuses a product whose price is above what it
  // would pay, a draw between half and twice the market price (so a price at the market price is
  // refused one time in three, at half of it never); as designed it compares the price with a
  // draw around that same price. With `deliveryCounterPerDay` the counter that makes every
  // delivery slower than the last starts again each morning, not with each start of the game.
  bool priceJudgedAgainstMarket = false;
  bool deliveryCounterPerDay = false;
  std::vector<TutorialHint> tutorial;
  DayReportLook dayReport;

  // Reads progress.json from `contentDir`; on a fault fills `error` (file, field, problem) and
  // leaves `instance()` as it was.
  static bool Load(const std::string& contentDir, std::string* error);
  static const ProgressContent* instance();
};

}  // namespace game
