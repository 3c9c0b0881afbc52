/*
 * Pins the simulator's CSV output byte for byte, both as text built in memory and as files
 * rewritten while days are added. ThreeDays supplies rows chosen for rounding, quoting and late
 * columns, and kThreeDays is the exact text they must give, so the two change together. The same
 * text is asked for again under a locale with a decimal comma. The last test goes the other way,
 * from JSON to a row, and uses the CSV text to check the fields at once.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <locale>
#include <sstream>

#include "app/sim/DaysCsv.h"
#include "tests/common/TempDir.h"

namespace {

using sim::DayRow;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A device whose numbers print with a decimal comma, for C and C++ alike, for one scope.
class CommaLocale {
 public:
  // The C locale's name is copied first, because setlocale's result may be overwritten by later
  // calls and std::locale::global with a named locale changes the C locale too.
  CommaLocale() {
    const char* c = std::setlocale(LC_ALL, nullptr);
    savedC_ = c ? c : "C";
    try {
      savedCpp_ = std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
      // Building a locale that is not installed throws before anything has changed, so active_
      // stays false and the destructor has nothing to put back.
      return;
    }
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    active_ = true;
  }
  ~CommaLocale() {
    if (!active_) return;
    std::setlocale(LC_ALL, savedC_.c_str());
    std::locale::global(savedCpp_);
  }
  bool active() const { return active_; }

 private:
  std::string savedC_;
  std::locale savedCpp_;
  bool active_ = false;
};

// The braces fill DayRow by position, so reordering its fields silently shifts these values.
// Rounding is part of the data: 612.346 prints as 612.35 and 2.126 as 2.13.
std::vector<DayRow> ThreeDays() {
  DayRow d1{1, 500, 612.346, 80, 1.5, 12, {{"noStock", 3}}, 1, 240.5, 120.25, 75, 10, 120.25, 2, 1, 1, 0, 3};
  // Set by name on day 1 only. Days 2 and 3 leave these fields alone and print zeros for them.
  d1.energySpent = 6;
  d1.boxesOrdered = 4;
  d1.purchasesStock = 65;
  d1.purchasesLicences = 10;
  d1.furnitureBought = 1;
  d1.unitsSold = {{"WATER", 3}, {"BIG, \"EGG\"", 2}};
  // A reason first seen on day 2 gets its column; a name with CSV's own characters is made safe.
  DayRow d2{2,       612.346, 480, 64, 2, 9, {{"shopFull", 2}, {"no, \"room\"", 1}}, 0, 90, 45, 180, 0,
            -90.004, 1,       0,   2,  1, 0};
  // The profit of -0.001 must print as 0.00 without a minus sign, while day 2's -90.004 keeps its
  // sign as -90.00.
  DayRow d3{3, 480, 1234567.891, 100, 2.126, 30, {}, 4, 0.004, 0, 0, 0, -0.001, 0, 3, 2, 1, 1};
  return {d1, d2, d3};
}

// Reason columns stand in the order first seen, and a day without a reason prints 0: day 1 reads
// 3,0,0 and day 2 reads 0,2,1. In the header the comma, space and quotes of a reason each become
// an underscore.
const char kThreeDays[] =
    "day,money_start,money,energy,level,served,turned_away_noStock,turned_away_shopFull,turned_away_no___room_,"
    "gave_up,sales,cost_of_goods,purchases,rewards,profit,deliveries,ads_shown,licences,expansions,deliveries_pending,"
    "energy_spent,boxes_ordered,purchases_stock,purchases_licences,purchases_expansions,furniture_bought\n"
    "1,500.00,612.35,80,1.50,12,3,0,0,1,240.50,120.25,75.00,10.00,120.25,2,1,1,0,3,6,4,65.00,10.00,0.00,1\n"
    "2,612.35,480.00,64,2.00,9,0,2,1,0,90.00,45.00,180.00,0.00,-90.00,1,0,2,1,0,0,0,0.00,0.00,0.00,0\n"
    "3,480.00,1234567.89,100,2.13,30,0,0,0,4,0.00,0.00,0.00,0.00,0.00,0,3,2,1,1,0,0,0.00,0.00,0.00,0\n";

TEST(DaysCsv, BytesAreTheSameInEveryLocale) {
  EXPECT_EQ(sim::DaysCsvText(ThreeDays()), kThreeDays);
  // Product names are quoted with inner quotes doubled, not altered like the header's reasons.
  // Days that sold nothing add no row.
  EXPECT_EQ(sim::ProductsCsvText(ThreeDays()), "day,product,units_sold\n1,WATER,3\n1,\"BIG, \"\"EGG\"\"\",2\n");
  CommaLocale comma;
  // The checks above have already run by now, so a skip loses only the comma part.
  if (!comma.active()) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // Proves that the locale really took hold. Otherwise the comparisons below could pass without
  // testing anything.
  ASSERT_STREQ(probe, "1,5");
  EXPECT_EQ(sim::DaysCsvText(ThreeDays()), kThreeDays);
  // Large whole numbers matter as well: a stream following this locale could group 51234 as
  // 51.234.
  EXPECT_EQ(sim::MemoryCsvText({{1, 51234, 50000}, {2, 51300, 50100}}),
            "day,peak_rss_kb,rss_kb\n1,51234,50000\n2,51300,50100\n");
}

TEST(DaysCsv, FileIsRewrittenWholeAfterEveryDay) {
  tovitest::TempDir dir;
  sim::DaysCsv csv(dir / "days.csv");
  const auto days = ThreeDays();
  std::string error;
  ASSERT_TRUE(csv.Add(days[0], &error)) << error;
  EXPECT_EQ(Slurp(dir / "days.csv"), sim::DaysCsvText({days[0]}));
  // Day 2 brings the shopFull column, which changes the header and day 1's row, so appending a
  // line would not be enough.
  EXPECT_EQ(Slurp(dir / "days.csv").find("shopFull"), std::string::npos);
  ASSERT_TRUE(csv.Add(days[1], &error)) << error;
  ASSERT_TRUE(csv.Add(days[2], &error)) << error;
  EXPECT_EQ(Slurp(dir / "days.csv"), kThreeDays);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "days.csv");  // nothing left beside it

  sim::MemoryCsv memory(dir / "memory.csv");
  ASSERT_TRUE(memory.Add({1, sim::PeakRssKb()}, &error)) << error;
  EXPECT_GT(memory.rows()[0].peakRssKb, 0);
}

TEST(DaysCsv, UnwritableFolderIsReportedAndKeepsTheDays) {
  tovitest::TempDir dir;
  // The temporary stream closes at the end of the statement, so the plain file exists before the
  // next step.
  std::ofstream(dir / "file") << "x";
  const auto file = dir / "file" / "days.csv";  // under a plain file: no one, not even root, can write there
  sim::DaysCsv csv(file);
  std::string error;
  EXPECT_FALSE(csv.Add(ThreeDays()[0], &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
  // The day stays in memory even though writing it failed.
  EXPECT_EQ(csv.rows().size(), 1u);
}

TEST(DayRowFrom, ReadsTheDayAndTheShopAndToleratesGaps) {
  // ordered_json keeps the order of keys, so shopFull comes before noStock in the header expected
  // below.
  const auto record = nlohmann::ordered_json::parse(R"({
    "day": 4, "moneyStart": 310.5, "sales": 220.75, "costOfGoods": 101.2, "profit": 99.55,
    "purchases": 80, "rewards": 20, "served": 14, "turnedAway": {"shopFull": 2, "noStock": 3},
    "gaveUp": 1, "deliveries": 2, "adsShown": 3, "energySpent": 8, "boxesOrdered": 5,
    "purchasesBy": {"stock": 30, "licences": 50, "expansions": 0}, "unitsSold": {"WATER": 4, "BIG EGG": 1},
    "stock": {"unitsBought": 16, "furnitureBought": 1}})");
  // Lists are counted: two licences, one expansion and three pending deliveries, the empty object
  // included. The record's own "deliveries": 2 fills a different column.
  const auto game = nlohmann::ordered_json::parse(R"({"money": 451.05, "energy": 72, "storeLevel": 3.5,
    "licences": [0, 1], "expansions": [1], "deliveries": [{"product": "WATER"}, {"product": "BIG EGG"}, {}]})");
  const DayRow row = sim::DayRowFrom(record, game);
  EXPECT_EQ(sim::DaysCsvText({row}),
            "day,money_start,money,energy,level,served,turned_away_shopFull,turned_away_noStock,gave_up,sales,"
            "cost_of_goods,purchases,rewards,profit,deliveries,ads_shown,licences,expansions,deliveries_pending,"
            "energy_spent,boxes_ordered,purchases_stock,purchases_licences,purchases_expansions,furniture_bought\n"
            "4,310.50,451.05,72,3.50,14,2,3,1,220.75,101.20,80.00,20.00,99.55,2,3,2,1,3,8,5,30.00,50.00,0.00,1\n");
  EXPECT_EQ(sim::ProductsCsvText({row}), "day,product,units_sold\n4,WATER,4\n4,BIG EGG,1\n");
  EXPECT_EQ(row.TurnedAwayTotal(), 5);

  // Missing fields, wrong types and non-objects all read 0 instead of throwing.
  const auto gappy = nlohmann::ordered_json::parse(R"({"day": "4", "served": null, "turnedAway": [1, 2],
    "sales": 12.5, "gaveUp": 1e30})");
  // Two bad pairs: a flawed record with an array for the game, then a null record with a string
  // for it.
  for (const auto& [rec, g] : {std::pair{gappy, nlohmann::ordered_json::parse("[]")},
                               std::pair{nlohmann::ordered_json(), nlohmann::ordered_json("x")}}) {
    const DayRow r = sim::DayRowFrom(rec, g);
    EXPECT_EQ(r.day, 0);
    EXPECT_EQ(r.served, 0);
    EXPECT_TRUE(r.turnedAway.empty());
    EXPECT_EQ(r.money, 0);
    EXPECT_EQ(r.level, 0);
  }
  // Good fields survive beside bad ones. 1e30 is beyond int, so it is held at the largest int.
  const DayRow r = sim::DayRowFrom(gappy, {});
  EXPECT_EQ(r.sales, 12.5);
  EXPECT_EQ(r.gaveUp, std::numeric_limits<int>::max());
}

}  // namespace
