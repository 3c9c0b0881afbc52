/*
 * Turns the rows of a simulation into PNG line and stacked-bar charts. The chart builders copy day
 * fields into a Chart whose series run parallel to its days, and WriteCharts sends the results
 * through WriteChart to RenderChartPng, which draws on an in-memory cairo surface and returns the
 * encoded bytes. Draw shares one Plot between its steps and fills it as it goes: the y labels set
 * the left margin, the margins set the width of the legend's rows, and the legend's height sets
 * the top of the plot. Values and days can be mapped to pixels only after that. The drawing
 * helpers report no errors, because cairo remembers them in the context until RenderChartPng asks.
 */
#include "app/sim/Charts.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/sim/AtomicFile.h"

namespace sim {
namespace {

constexpr uint32_t kServed = 0x2ca02c, kGaveUp = 0x7f7f7f;
// CustomersChart hands these out in the order of the reasons and wraps round, so an eighth reason
// shares the colour of the first.
constexpr uint32_t kReasonColours[] = {0xff7f0e, 0xd62728, 0x9467bd, 0x8c564b, 0xe377c2, 0xbcbd22, 0x17becf};

// rgb is 0xRRGGBB, while cairo takes channels from 0 to 1: 0xff7f0e becomes about 1.0, 0.498 and
// 0.055.
void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

// Text drawn with its anchor at (x, y): ax 0 left, 0.5 centre, 1 right; vertically centred on y.
void Text(cairo_t* cr, const std::string& text, double x, double y, double ax) {
  cairo_text_extents_t te;
  cairo_font_extents_t fe;
  cairo_text_extents(cr, text.c_str(), &te);
  cairo_font_extents(cr, &fe);
  // Cairo places text by its baseline and y grows downwards. With an ascent of 14 and a descent of
  // 4 the baseline goes 5 below y, which leaves 9 above and 9 below. Font metrics are used rather
  // than the text's own height, so labels with and without tall letters line up.
  cairo_move_to(cr, x - te.x_advance * ax, y + (fe.ascent - fe.descent) / 2);
  cairo_show_text(cr, text.c_str());
}

// Measures in whatever font is set on cr at that moment, so the font the text will be drawn with
// has to be set first.
double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t te;
  cairo_text_extents(cr, text.c_str(), &te);
  return te.x_advance;
}

void Font(cairo_t* cr, double size, bool bold = false) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// A step of 1, 2 or 5 times a power of ten near `raw`.
double NiceStep(double raw) {
  // The negated test catches NaN as well as zero and negatives, none of which has a usable
  // logarithm.
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  // For 333 the magnitude is 100 and norm 3.33, which gives 500; for 8 they are 1 and 8, which
  // gives 10. The result can be smaller than raw: 1.4 gives 1.
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / magnitude;
  return (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * magnitude;
}

// "1,234.50", "-$12", in the same form on every machine.
std::string TickLabel(double value, int decimals, bool dollars) {
  // The largest double has 309 digits before the point, so the buffer has room for it and for the
  // decimals of a tick.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
  std::string digits(buf, end);
  // With no decimals there is no point to find, and min turns npos into the full length.
  const size_t point = std::min(digits.find('.'), digits.size());
  std::string grouped;
  for (size_t i = 0; i < point; ++i) {
    // A comma goes in wherever a multiple of three digits is still to come: in 12345 that is
    // before the 3, giving 12,345.
    if (i > 0 && (point - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  grouped += digits.substr(point);
  // The sign is dropped when only zeros are left after rounding, so -0.001 with two decimals reads
  // 0.00 and not -0.00.
  const bool negative = value < 0 && grouped.find_first_not_of("0,.") != std::string::npos;
  return (negative ? "-" : "") + std::string(dollars ? "$" : "") + grouped;
}

// A series shorter than the list of days reads as NaN past its end, which the range and the
// drawing code treat as a gap.
double ValueAt(const ChartSeries& s, size_t i) { return i < s.values.size() ? s.values[i] : std::nan(""); }

struct Range {
  double lo = 0, hi = 0, step = 1;
};

// Finds the y axis for the finite values. Stacked bars need the sums of a day's positive and
// negative values, kept apart just as DrawStackedBars piles them; lines need only the extremes.
// Both start from 0, so zero is always on the axis.
Range YRange(const Chart& chart, size_t slots) {
  Range r;
  for (size_t i = 0; i < slots; ++i) {
    double pos = 0, neg = 0;
    for (const auto& s : chart.series) {
      const double v = ValueAt(s, i);
      if (!std::isfinite(v)) continue;
      if (chart.kind == Chart::Kind::StackedBars) {
        (v >= 0 ? pos : neg) += v;
      } else {
        pos = std::max(pos, v);
        neg = std::min(neg, v);
      }
    }
    r.hi = std::max(r.hi, pos);
    r.lo = std::min(r.lo, neg);
  }
  // Sums can overflow to infinity, and a huge span would spoil the arithmetic below, so both fall
  // back to the empty range and then to the default axis.
  if (!std::isfinite(r.hi) || !std::isfinite(r.lo) || r.hi - r.lo > 1e300) r = Range{};
  if (r.hi - r.lo <= 0) r.hi = chart.dollars ? 10 : 5;  // nothing to show yet: a plain 0-based axis
  // Aims at about six steps. A top value of 1234 gives 205.7, so the step is 200 and the axis ends
  // at 1400, seven steps up.
  r.step = NiceStep((r.hi - r.lo) / 6);
  // Counts have no use for fractions: a maximum of 3 would give a step of 0.5, which is raised to
  // 1.
  if (!chart.dollars) r.step = std::max(r.step, 1.0);
  // Both ends move outwards to whole multiples of the step, which YTicks relies on when it numbers
  // the ticks.
  r.lo = std::floor(r.lo / r.step) * r.step;
  r.hi = std::ceil(r.hi / r.step) * r.step;
  return r;
}

struct LegendItem {
  std::string name;
  uint32_t rgb;
  double x, y;
};

// Where a chart's plot lies on the picture, and how days and values map onto it.
struct Plot {
  double s = 1;      // the scale of every size and distance, from the picture's size
  size_t slots = 1;  // one a day, at least one
  Range y;
  int decimals = 0;          // of the y tick labels
  long first = 0, last = 0;  // the y ticks, in steps of y.step
  double left = 0, right = 0, top = 0, bottom = 0;
  // Draw keeps plotW and plotH at 1 or more, so slotW stays positive even on a picture too small
  // for its margins.
  double plotW = 1, plotH = 1, slotW = 1;
  // Turns the axis over, since cairo's y grows downwards: y.lo lands on bottom and y.hi at plotH
  // above it. YRange leaves hi above lo, so the division is sound.
  double Y(double v) const { return bottom - (v - y.lo) / (y.hi - y.lo) * plotH; }
  // The centre of slot i: with left at 100 and slots 10 wide, slot 0 is at 105.
  double X(size_t i) const { return left + (i + 0.5) * slotW; }
};

void DrawTitle(cairo_t* cr, const Chart& chart, int width, const Plot& p) {
  const double s = p.s;
  SetColour(cr, 0x222222);
  Font(cr, 26 * s, true);
  Text(cr, chart.title, width / 2.0, 30 * s, 0.5);
}

// The y ticks; their labels decide how much room the left side needs, which this returns.
double YTicks(cairo_t* cr, const Chart& chart, Plot& p) {
  const double s = p.s;
  // The range, the decimals and the tick numbers are stored in p for DrawGrid and for Y(), so this
  // has to run before either is used.
  const Range y = p.y = YRange(chart, p.slots);
  // A step of 0.5 has a logarithm of -0.3, floored to -1, hence one decimal; 0.05 needs two and 20
  // none. The tiny addition keeps a logarithm that lands a hair under a whole number from adding a
  // digit.
  p.decimals = std::max(0, int(-std::floor(std::log10(y.step) + 1e-9)));
  // Ticks are counted as whole multiples of the step, so no rounding error builds up from tick to
  // tick and zero is exactly k == 0.
  p.first = std::lround(y.lo / y.step), p.last = std::lround(y.hi / y.step);
  Font(cr, 15 * s);
  double labelWidth = 0;
  for (long k = p.first; k <= p.last; ++k)
    labelWidth = std::max(labelWidth, TextWidth(cr, TickLabel(k * y.step, p.decimals, chart.dollars)));
  return labelWidth;
}

// The legend: one or more rows under the title. Returns where the plot may start below it.
double DrawLegend(cairo_t* cr, const Chart& chart, const Plot& p) {
  const double s = p.s, left = p.left, right = p.right;
  std::vector<LegendItem> legend;
  const double swatch = 14 * s, rowHeight = 24 * s;
  double lx = left, ly = 62 * s;
  // This font stays in force after the return, and DrawGrid and DrawDayTicks measure and draw
  // their labels with it.
  Font(cr, 15 * s);
  for (const auto& series : chart.series) {
    const double w = swatch + 6 * s + TextWidth(cr, series.name) + 22 * s;
    // The second condition keeps a name wider than the whole row on the row it starts, instead of
    // leaving an empty row above it.
    if (lx + w > right && lx > left) {
      lx = left;
      ly += rowHeight;
    }
    legend.push_back({series.name, series.rgb, lx, ly});
    lx += w;
  }
  for (const auto& item : legend) {
    SetColour(cr, item.rgb);
    cairo_rectangle(cr, item.x, item.y - swatch / 2, swatch, swatch);
    cairo_fill(cr);
    SetColour(cr, 0x333333);
    Text(cr, item.name, item.x + swatch + 6 * s, item.y, 0);
  }
  // ly is the centre line of the last row. At scale 1 a single row sits at 62 and the plot may
  // start at 86.
  return ly + rowHeight;
}

void DrawGrid(cairo_t* cr, const Chart& chart, const Plot& p) {
  const double s = p.s, left = p.left, right = p.right;
  cairo_set_line_width(cr, 1);
  for (long k = p.first; k <= p.last; ++k) {
    // Half a pixel is added because a one-pixel line centred on a pixel boundary would smear over
    // two rows.
    const double v = k * p.y.step, py = std::round(p.Y(v)) + 0.5;
    // The zero line is darker, so gains and losses can be told apart at a glance.
    SetColour(cr, k == 0 ? 0x888888 : 0xe2e2e2);
    cairo_move_to(cr, left, py);
    cairo_line_to(cr, right, py);
    cairo_stroke(cr);
    SetColour(cr, 0x333333);
    Text(cr, TickLabel(v, p.decimals, chart.dollars), left - 8 * s, py, 1);
  }
}

// X ticks: every day, or every 2nd, 5th, 10th... so that labels never touch.
void DrawDayTicks(cairo_t* cr, const Chart& chart, const Plot& p) {
  const double s = p.s, slotW = p.slotW, bottom = p.bottom;
  double dayLabelWidth = 0;
  for (int d : chart.days) dayLabelWidth = std::max(dayLabelWidth, TextWidth(cr, std::to_string(d)));
  size_t every = 0;
  // Tries 1, 2, 5, 10, 20, 50 and so on until the labels fit with a gap between them. With slots
  // 11 wide and labels 20 wide at scale 1, the need is 32: 11 and 22 are too little, 55 is enough,
  // so every fifth day is labelled.
  for (size_t mag = 1; !every && mag < 1000000000; mag *= 10)
    for (size_t m : {1, 2, 5})
      if (slotW * m * mag >= dayLabelWidth + 12 * s) {
        every = m * mag;
        break;
      }
  // If no interval was wide enough, every is still 0, and the loop that draws the labels would
  // never advance.
  every = std::max<size_t>(every, 1);
  // Consecutive days get their labels on round numbers (5, 10, 15) rather than 1, 6, 11.
  size_t firstLabel = 0;
  // For days 1 to 30 and an interval of 5 this stops at slot 4, which is day 5. The cast to long
  // keeps the remainder signed, where size_t would turn a negative day into a huge number.
  while (firstLabel < chart.days.size() && firstLabel < every && chart.days[firstLabel] % long(every) != 0)
    ++firstLabel;
  // No round number among the first few days, so the labels start at the first slot.
  if (firstLabel == chart.days.size() || firstLabel == every) firstLabel = 0;
  for (size_t i = firstLabel; i < chart.days.size(); i += every) {
    SetColour(cr, 0x888888);
    cairo_move_to(cr, std::round(p.X(i)) + 0.5, bottom);
    cairo_line_to(cr, std::round(p.X(i)) + 0.5, bottom + 6 * s);
    cairo_stroke(cr);
    SetColour(cr, 0x333333);
    Text(cr, std::to_string(chart.days[i]), p.X(i), bottom + 18 * s, 0.5);
  }
}

void DrawAxisTitles(cairo_t* cr, const Chart& chart, int height, const Plot& p) {
  const double s = p.s;
  // Replaces the font that the tick labels depend on, so this step comes after them.
  Font(cr, 17 * s, true);
  SetColour(cr, 0x222222);
  Text(cr, chart.xTitle, p.left + p.plotW / 2, height - 24 * s, 0.5);
  cairo_save(cr);
  // The origin moves to the middle of the left edge of the plot's height and turns a quarter
  // anticlockwise, so the title reads upwards. The save and restore around it keep the turn from
  // affecting later drawing.
  cairo_translate(cr, 20 * s, p.top + p.plotH / 2);
  cairo_rotate(cr, -std::numbers::pi / 2);
  Text(cr, chart.yTitle, 0, 0, 0.5);
  cairo_restore(cr);
}

// Piles each day's values in series order, positives upwards from zero and negatives downwards.
// Values of 5 and then 3 cover 0 to 5 and 5 to 8.
void DrawStackedBars(cairo_t* cr, const Chart& chart, const Plot& p) {
  // Bars take 70% of the slot, but never less than a pixel, so long runs stay visible.
  const double barW = std::max(p.slotW * 0.7, 1.0);
  for (size_t i = 0; i < p.slots; ++i) {
    double pos = 0, neg = 0;
    for (const auto& series : chart.series) {
      const double v = ValueAt(series, i);
      if (!std::isfinite(v) || v == 0) continue;
      double& base = v > 0 ? pos : neg;
      const double y0 = p.Y(base), y1 = p.Y(base + v);
      base += v;
      SetColour(cr, series.rgb);
      // The rectangle starts at the smaller y because a positive value has its end above its base
      // on the picture, and a negative one below.
      cairo_rectangle(cr, p.X(i) - barW / 2, std::min(y0, y1), barW, std::fabs(y1 - y0));
      cairo_fill(cr);
    }
  }
}

void DrawLines(cairo_t* cr, const Chart& chart, const Plot& p) {
  const double s = p.s;
  const size_t slots = p.slots;
  // Markers would run together in narrow slots. A single day needs one regardless, since a line
  // through one point has no length.
  const bool markers = p.slotW >= 8 * s || slots == 1;
  for (const auto& series : chart.series) {
    SetColour(cr, series.rgb);
    cairo_set_line_width(cr, 2.5 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    bool drawing = false;
    for (size_t i = 0; i < slots; ++i) {
      const double v = ValueAt(series, i);
      // A missing value breaks the line, and the next finite one starts a new piece with a move
      // instead of bridging the gap.
      if (!std::isfinite(v)) {
        drawing = false;
        continue;
      }
      if (drawing) {
        cairo_line_to(cr, p.X(i), p.Y(v));
      } else {
        cairo_move_to(cr, p.X(i), p.Y(v));
      }
      drawing = true;
    }
    // Stroking also clears the path, so the markers below begin with an empty one.
    cairo_stroke(cr);
    if (!markers) continue;
    for (size_t i = 0; i < slots; ++i) {
      const double v = ValueAt(series, i);
      if (!std::isfinite(v)) continue;
      // Without a new sub-path cairo would join each circle to the end of the one before with a
      // straight line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, p.X(i), p.Y(v), (slots <= 3 ? 6 : 4) * s, 0, 2 * std::numbers::pi);
    }
    cairo_fill(cr);
  }
}

// The data, clipped to the plot, then the plot's frame.
void DrawData(cairo_t* cr, const Chart& chart, const Plot& p) {
  cairo_save(cr);
  // The clip reaches slightly above and below the plot, so that a line running along the top or
  // bottom of the axis keeps its full thickness.
  cairo_rectangle(cr, p.left, p.top - 4 * p.s, p.plotW, p.plotH + 8 * p.s);
  cairo_clip(cr);
  if (chart.kind == Chart::Kind::StackedBars)
    DrawStackedBars(cr, chart, p);
  else
    DrawLines(cr, chart, p);
  // Removes the clip, which would otherwise cut into the frame. The frame comes last so that it
  // lies over the edges of the data.
  cairo_restore(cr);

  SetColour(cr, 0x888888);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, std::round(p.left) + 0.5, std::round(p.top) + 0.5, std::round(p.plotW), std::round(p.plotH));
  cairo_stroke(cr);
}

void Draw(cairo_t* cr, const Chart& chart, int width, int height) {
  Plot p;
  // The scale is 1 at 1200 x 700 and follows the tighter side: 600 x 700 gives 0.5. The limits
  // keep text from vanishing or growing without end.
  const double s = p.s = std::clamp(std::min(width / 1200.0, height / 700.0), 0.25, 8.0);
  // An empty run still gets one slot, because slotW is a division by this number.
  p.slots = std::max<size_t>(chart.days.size(), 1);

  SetColour(cr, 0xffffff);
  cairo_paint(cr);
  DrawTitle(cr, chart, width, p);

  const double labelWidth = YTicks(cr, chart, p);
  // At scale 1 and 1200 x 700, labels 50 wide put left at 104 and right at 1170; a one-row legend
  // then gives a top of 86 and a bottom of 630. DrawLegend reads left and right, so they are set
  // before it is called.
  p.left = 40 * s + labelWidth + 14 * s, p.right = width - 30 * s;
  p.top = DrawLegend(cr, chart, p), p.bottom = height - 70 * s;
  p.plotW = std::max(p.right - p.left, 1.0), p.plotH = std::max(p.bottom - p.top, 1.0);
  p.slotW = p.plotW / p.slots;

  DrawGrid(cr, chart, p);
  DrawDayTicks(cr, chart, p);
  DrawAxisTitles(cr, chart, height, p);
  DrawData(cr, chart, p);
}

// Cairo calls this repeatedly with successive pieces of the PNG; closure is the string that
// RenderChartPng passed in.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::vector<int> Days(const std::vector<DayRow>& days) {
  std::vector<int> out;
  for (const auto& d : days) out.push_back(d.day);
  return out;
}

// Gives one value a row in row order, so index i of a series belongs to the same day as index i of
// Days.
template <typename F>
std::vector<double> Values(const std::vector<DayRow>& days, F field) {
  std::vector<double> out;
  for (const auto& d : days) out.push_back(field(d));
  return out;
}

// Cairo's and fontconfig's font caches would live until the process ends and show up in every leak
// check of the simulator; they are handed back at exit, after the last chart.
struct FontCaches {
  ~FontCaches() {
    // Cairo goes first, because its font caches hold fontconfig objects that have to be released
    // before fontconfig shuts down.
    cairo_debug_reset_static_data();
    FcFini();
  }
};

}  // namespace

std::string RenderChartPng(const Chart& chart, int width, int height, std::string* error) {
  // Built on the first call and destroyed at exit, so a process that draws no chart never runs the
  // clean-up.
  static FontCaches caches;
  // Failure is signalled by the empty string, which WriteChart tests for.
  auto fail = [&](cairo_status_t status) {
    if (error) *error = "cannot draw the chart \"" + chart.title + "\": " + cairo_status_to_string(status);
    return std::string();
  };
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
  // Cairo returns a surface even for an impossible size and puts the error in its status, so a
  // null check would miss it.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return fail(cairo_surface_status(surface.get()));
  // Declared after the surface, and so destroyed before it.
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  Draw(cr.get(), chart, width, height);
  // After a first error the context ignores further drawing, so one check covers everything Draw
  // did.
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return fail(cairo_status(cr.get()));
  cairo_surface_flush(surface.get());
  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), AppendPng, &png);
  if (status != CAIRO_STATUS_SUCCESS) return fail(status);
  return png;
}

bool WriteChart(const Chart& chart, const std::filesystem::path& file, int width, int height, std::string* error) {
  const std::string png = RenderChartPng(chart, width, height, error);
  // An empty result means *error is already filled in; the write is not attempted, and a chart
  // from an earlier run stays as it was.
  return !png.empty() && WriteFileAtomically(file, png, error);
}

Chart MoneyChart(const std::vector<DayRow>& days) {
  Chart c;
  c.title = "Money at the end of each day";
  c.yTitle = "Dollars";
  c.dollars = true;
  c.days = Days(days);
  // What was spent each day beside it: a fall in money is a purchase, or a day at a loss.
  c.series = {{"money", Values(days, [](const DayRow& d) { return d.money; }), 0x1f77b4},
              {"purchases that day", Values(days, [](const DayRow& d) { return d.purchases; }), 0xff7f0e}};
  return c;
}

Chart ProfitChart(const std::vector<DayRow>& days) {
  Chart c;
  c.title = "Sales, purchases and profit per day";
  c.yTitle = "Dollars";
  c.dollars = true;
  c.days = Days(days);
  c.series = {{"sales", Values(days, [](const DayRow& d) { return d.sales; }), 0x1f77b4},
              {"purchases", Values(days, [](const DayRow& d) { return d.purchases; }), 0xff7f0e},
              {"profit", Values(days, [](const DayRow& d) { return d.profit; }), 0x2ca02c}};
  return c;
}

// Stacks served at the bottom, then the reasons for turning customers away in the order they first
// appear, then those who gave up.
Chart CustomersChart(const std::vector<DayRow>& days) {
  Chart c;
  c.kind = Chart::Kind::StackedBars;
  c.title = "Customers per day";
  c.yTitle = "Customers";
  c.days = Days(days);
  c.series.push_back({"served", Values(days, [](const DayRow& d) { return double(d.served); }), kServed});
  // The reasons are gathered over all days first, so a reason seen on a single day still gets a
  // series as long as the others.
  std::vector<std::string> reasons;
  for (const auto& d : days)
    for (const auto& [reason, n] : d.turnedAway)
      if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
  for (size_t r = 0; r < reasons.size(); ++r) {
    auto count = [&](const DayRow& d) {
      double n = 0;
      // Gives 0 on a day without this reason, and adds up the entries if a day lists it more than
      // once.
      for (const auto& [reason, k] : d.turnedAway)
        if (reason == reasons[r]) n += k;
      return n;
    };
    c.series.push_back(
        {"turned away: " + reasons[r], Values(days, count), kReasonColours[r % std::size(kReasonColours)]});
  }
  // Keeps "turned away" in the legend when nobody was; the zeros draw no bars.
  if (reasons.empty()) c.series.push_back({"turned away", std::vector<double>(days.size(), 0.0), kReasonColours[0]});
  c.series.push_back({"gave up", Values(days, [](const DayRow& d) { return double(d.gaveUp); }), kGaveUp});
  return c;
}

Chart ServedChart(const std::vector<DayRow>& days) {
  Chart c;
  c.title = "Customers served per day";
  c.yTitle = "Customers";
  c.days = Days(days);
  c.series = {{"served", Values(days, [](const DayRow& d) { return double(d.served); }), kServed}};
  return c;
}

// Level and energy share one axis with whole-number ticks, but a fractional level is still plotted
// at its exact height.
Chart ShopChart(const std::vector<DayRow>& days) {
  Chart c;
  c.title = "Store level and energy at the end of each day";
  c.yTitle = "Level, energy";
  c.days = Days(days);
  c.series = {{"store level", Values(days, [](const DayRow& d) { return d.level; }), 0x9467bd},
              {"energy", Values(days, [](const DayRow& d) { return double(d.energy); }), 0x17becf}};
  return c;
}

Chart DeliveriesChart(const std::vector<DayRow>& days) {
  Chart c;
  c.title = "Deliveries per day";
  c.yTitle = "Boxes, deliveries";
  c.days = Days(days);
  c.series = {{"boxes delivered", Values(days, [](const DayRow& d) { return double(d.deliveries); }), 0x8c564b},
              {"still on their way at the end of the day",
               Values(days, [](const DayRow& d) { return double(d.deliveriesPending); }), 0xd62728}};
  return c;
}

bool WriteCharts(const std::vector<DayRow>& days, const std::filesystem::path& folder, std::string* error, int width,
                 int height) {
  bool ok = true;
  // All charts are built before the first file is written.
  const std::pair<const char*, Chart> charts[] = {
      {"money.png", MoneyChart(days)},   {"profit.png", ProfitChart(days)}, {"customers.png", CustomersChart(days)},
      {"served.png", ServedChart(days)}, {"shop.png", ShopChart(days)},     {"deliveries.png", DeliveriesChart(days)}};
  for (const auto& [name, chart] : charts) {
    std::string why;
    // WriteChart stands before the test of ok so that it runs for each chart; the other way round,
    // the first failure would skip the rest. Later messages end up in why and are dropped.
    if (!WriteChart(chart, folder / name, width, height, &why) && ok) {
      ok = false;
      if (error) *error = why;
    }
  }
  return ok;
}

}  // namespace sim
