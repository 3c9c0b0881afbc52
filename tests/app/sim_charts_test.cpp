/*
 * Writes the simulator's charts to a fresh folder for several lengths of run, then decodes the
 * PNGs to check their size and that they hold coloured pixels. Days makes the rows, WriteCharts
 * turns them into three files, and ReadPng reduces each file to a width, a height and a count of
 * coloured pixels. A second test gives an unusable path and an unusable size and looks for the
 * path or the chart's title in the error.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>
#include <sstream>

#include "app/sim/Charts.h"
#include "tests/common/TempDir.h"

namespace {

using sim::DayRow;

// Stays at zero when the file can't be decoded, so a bad chart fails the size checks without a
// separate error path.
struct Png {
  int width = 0, height = 0;
  int inkPixels = 0;  // pixels that are neither white nor grey: the data and the legend
};

// Decodes the file with cairo itself, so a truncated or non-PNG file fails here.
Png ReadPng(const std::filesystem::path& file) {
  Png png;
  // On failure cairo returns a surface in an error state, not null, so the status must be checked
  // before reading and the surface can be destroyed either way.
  cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    png.width = cairo_image_surface_get_width(image);
    png.height = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < png.height; ++y)
      for (int x = 0; x < png.width; ++x) {
        // Rows are `stride` bytes apart, which may be more than width * 4. A pixel is a 32-bit
        // word in the machine's byte order, with blue in the lowest byte.
        const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        // Adds 1 when the strongest and weakest channels differ by more than 40. Grey (128, 128,
        // 128) differs by 0 and is skipped; (200, 30, 30) differs by 170 and counts.
        png.inkPixels += std::max({r, g, b}) - std::min({r, g, b}) > 40;
      }
  }
  cairo_surface_destroy(image);
  return png;
}

// Makes n rows numbered from 1. With `zero` only the day number is set, which gives the charts a
// flat range to scale.
std::vector<DayRow> Days(int n, bool zero) {
  std::vector<DayRow> days;
  for (int d = 1; d <= n; ++d) {
    DayRow row;
    row.day = d;
    if (!zero) {
      row.money = 500 + 37.5 * d;
      row.sales = 100 + 5 * d;
      row.purchases = d % 3 ? 60 : 240;
      // Day 1 gives 105 - 60 = 45, day 3 gives 115 - 240 = -125, so the profit chart has to draw
      // on both sides of zero.
      row.profit = row.sales - row.purchases;  // negative every third day
      row.served = 10 + d;
      row.turnedAway = {{"noStock", d % 4}};
      // "shopFull" is absent on day 1, so the rows don't all list the same reasons.
      if (d > 1) row.turnedAway.push_back({"shopFull", 1});
      row.gaveUp = d % 5 == 0;
    }
    days.push_back(row);
  }
  return days;
}

TEST(Charts, EveryChartIsAPngOfTheAskedSize) {
  struct Case {
    const char* name;
    std::vector<DayRow> days;
    int width, height;
  };
  const Case cases[] = {
      {"one day", Days(1, false), 1200, 700},        {"thirty days", Days(30, false), 1200, 700},
      {"all zero", Days(30, true), 1200, 700},       {"no days yet", {}, 1200, 700},
      {"a year, small", Days(365, false), 600, 350},
  };
  for (const auto& c : cases) {
    // A new folder per case, so a chart left by the case before can't pass for this one's.
    tovitest::TempDir dir;
    std::string error;
    ASSERT_TRUE(sim::WriteCharts(c.days, dir.path(), &error, c.width, c.height)) << c.name << ": " << error;
    for (const char* name : {"money.png", "profit.png", "customers.png"}) {
      const Png png = ReadPng(dir / name);
      EXPECT_EQ(png.width, c.width) << c.name << " " << name;
      EXPECT_EQ(png.height, c.height) << c.name << " " << name;
      EXPECT_GT(png.inkPixels, 0) << c.name << " " << name;  // at least the legend's swatches
    }
  }
}

TEST(Charts, FailuresComeBackAsMessages) {
  tovitest::TempDir dir;
  std::ofstream(dir / "file") << "x";
  std::string error;
  EXPECT_FALSE(sim::WriteCharts(Days(3, false), dir / "file", &error));
  EXPECT_NE(error.find((dir / "file" / "money.png").string()), std::string::npos) << error;

  error.clear();
  // A size that can't be drawn gives empty bytes and an error that names the chart by its title.
  EXPECT_TRUE(sim::RenderChartPng(sim::MoneyChart(Days(3, false)), -5, 0, &error).empty());
  EXPECT_NE(error.find("Money at the end of each day"), std::string::npos) << error;
}

}  // namespace
