/*
 * Turns the ledger's records into bar heights, colours and labels. When the panel opens, OnEnable
 * fetches today and the past days and hands them to Show, which scales the hourly chart to a
 * rounded top and the trend to its own largest profit. Bars stand for magnitudes, so a loss is
 * told by colour and not by direction.
 */
#include "game/progress/DayReportView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/RectTransform.h"

namespace {

void SetHeight(engine::Image* bar, float h) {
  if (!bar) return;
  if (auto* r = bar->gameObject()->GetComponent<engine::RectTransform>()) r->sizeDelta.y = std::max(h, 0.f);
  // Bars under half a unit are switched off, which is also how empty slots disappear.
  bar->gameObject()->SetActive(h >= 0.5f);
}

// The sign goes before the dollar: 1234 gives "$1.2k" and -45.6 gives "-$46".
std::string Dollars(double v) {
  char text[32];
  const double a = std::abs(v);
  if (a >= 1000)
    std::snprintf(text, sizeof text, "%s$%.1fk", v < 0 ? "-" : "", a / 1000);
  else
    std::snprintf(text, sizeof text, "%s$%.0f", v < 0 ? "-" : "", a);
  return text;
}

}  // namespace

void DayReportView::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("chartHeight", chartHeight);
  v("trendHeight", trendHeight);
  v("dayLabel", dayLabel);
}

double DayReportView::ScaleTop(double largest) {
  // Written as a negated test so that NaN also ends here and never reaches the logarithm.
  if (!(largest > 10)) return 10;
  // For 137 the power is 100, and 2 is the first step that covers it, so the top is 200. For 37
  // the power is 10 and the top 50.
  const double p = std::pow(10.0, std::floor(std::log10(largest)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (largest <= m * p + 1e-9) return m * p;
  return 10 * p;
}

void DayReportView::OnEnable() {
  DayLedger* ledger = DayLedger::instance.get();
  if (!ledger) return;
  // Today isn't in this list while the day runs, as the ledger files it only in EndDay.
  std::vector<DayRecord> before = DayLedger::PastDays();
  Show(ledger->Today(), before);
}

void DayReportView::Show(const DayRecord& today, const std::vector<DayRecord>& before) {
  double largest = 0;
  // Sales and profit share one scale, so the two bars of an hour can be compared directly.
  for (const DayRecord::Hour& h : today.hourly) largest = std::max({largest, h.sales, std::abs(h.profit)});
  const double top = ScaleTop(largest);
  for (std::size_t i = 0; i < DayRecord::kHours; ++i) {
    const DayRecord::Hour& h = today.hourly[i];
    SetHeight(salesBars[i].get(), static_cast<float>(h.sales / top) * chartHeight);
    SetHeight(profitBars[i].get(), static_cast<float>(std::abs(h.profit) / top) * chartHeight);
    if (profitBars[i]) profitBars[i]->color = h.profit < 0 ? lossColour : profitColour;
  }
  const double marks[3] = {top, top / 2, 0};
  for (std::size_t i = 0; i < scaleLabels.size(); ++i)
    if (scaleLabels[i]) scaleLabels[i]->text = Dollars(marks[i]);

  // Today last; the six days before it, as many as there are.
  std::vector<const DayRecord*> days;
  // With ten earlier days this starts at index 4, leaving six and a free slot for today.
  const std::size_t from = before.size() > kTrendDays - 1 ? before.size() - (kTrendDays - 1) : 0;
  for (std::size_t i = from; i < before.size(); ++i) days.push_back(&before[i]);
  days.push_back(&today);
  double widest = 0;
  for (const DayRecord* d : days) widest = std::max(widest, std::abs(d->profit()));
  // Keeps the division below valid when no day made a profit or a loss.
  const double trendTop = widest > 0 ? widest : 1;
  for (std::size_t slot = 0; slot < kTrendDays; ++slot) {
    // Right-aligned: the newest day in the last slot.
    const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(slot) - static_cast<std::ptrdiff_t>(kTrendDays - days.size());
    // With three days in hand, k runs from -4 to 2, so slots 0 to 3 stay empty; k must be signed
    // for this.
    const DayRecord* d = k >= 0 ? days[static_cast<std::size_t>(k)] : nullptr;
    // A day that broke even still gets a bar 3 high, which sets it apart from a slot with no day.
    const float h = d ? std::max(3.f, static_cast<float>(std::abs(d->profit()) / trendTop) * trendHeight) : 0.f;
    SetHeight(trendBars[slot].get(), h);
    if (trendBars[slot] && d)
      trendBars[slot]->color = d == &today ? todayColour : (d->profit() < 0 ? lossColour : profitColour);
    if (trendDays[slot]) trendDays[slot]->text = d ? dayLabel + std::to_string(d->day) : std::string();
    if (trendValues[slot]) trendValues[slot]->text = d ? Dollars(d->profit()) : std::string();
  }
}
