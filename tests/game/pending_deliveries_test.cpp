// The text the pending deliveries are kept in, and how time spent away is shared out.
#include <gtest/gtest.h>

#include "game/computer/PendingDeliveries.h"

using namespace pendingdeliveries;

namespace {

// Fixes units, spawn index and count for every order, so a test states only the product, the time
// left and the energy. The icon follows from the product: "WATER" gets "icon_WATER".
Entry Order(const char* product, float remaining, int energy) {
  Entry e;
  e.product = product;
  e.icon = std::string("icon_") + product;
  e.units = 8;
  e.spawnIndex = 2;
  e.count = 8;
  e.remaining = remaining;
  e.energy = energy;
  return e;
}

TEST(PendingDeliveries, RoundTripKeepsEveryFieldAndTheOrder) {
  Saved s;
  s.stampMs = 1735000000123;
  // 12.25 and 60 are exact in a float, so the equality check below allows no rounding in the text.
  // The space in the second name shows that a space does not split fields.
  s.orders = {Order("WATER", 12.25f, 2), Order("CHOCO BAR", 60.f, 4)};
  s.orders[1].bigBox = true;
  s.orders[1].count = 1;
  const Saved back = Decode(Encode(s));
  EXPECT_EQ(back.stampMs, s.stampMs);
  ASSERT_EQ(back.orders.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.orders[i].product, s.orders[i].product);
    EXPECT_EQ(back.orders[i].icon, s.orders[i].icon);
    EXPECT_EQ(back.orders[i].units, 8);
    EXPECT_EQ(back.orders[i].spawnIndex, 2);
    EXPECT_EQ(back.orders[i].bigBox, s.orders[i].bigBox);
    EXPECT_EQ(back.orders[i].count, s.orders[i].count);
    EXPECT_EQ(back.orders[i].remaining, s.orders[i].remaining);
    EXPECT_EQ(back.orders[i].energy, s.orders[i].energy);
  }
}

TEST(PendingDeliveries, BrokenLinesAreLeftOutAndNamed) {
  std::vector<std::string> problems;
  // One good line and four faults: too few fields, a word for a number, 7 where the good line has
  // 0, and "nan". The last line has no newline and still counts.
  const Saved s = Decode(
      "at\t12\nWATER\ticon\t8\t0\t0\t8\t30\t2\nshort\tline\nX\ticon\tmany\t0\t0\t8\t30\t2\n"
      "Y\ticon\t8\t0\t7\t8\t30\t2\nZ\ticon\t8\t0\t0\t8\tnan\t2",
      &problems);
  ASSERT_EQ(s.orders.size(), 1u);
  EXPECT_EQ(s.orders[0].product, "WATER");
  EXPECT_EQ(problems.size(), 4u);
  EXPECT_TRUE(Decode("").orders.empty());
}

TEST(PendingDeliveries, TimeAwayRunsDownOneOrderAfterAnother) {
  struct Case {
    double away;
    std::vector<float> left;
  };
  // With 35 away, A uses 20 and B the other 15, giving 0, 15 and 40; 500 exceeds the total of 90,
  // and nothing drops below 0.
  for (const Case& k : {Case{0, {20, 30, 40}}, Case{-5, {20, 30, 40}}, Case{15, {5, 30, 40}}, Case{35, {0, 15, 40}},
                        Case{500, {0, 0, 0}}}) {
    std::vector<Entry> orders = {Order("A", 20, 2), Order("B", 30, 4), Order("C", 40, 6)};
    Elapse(orders, k.away);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(orders[i].remaining, k.left[i]) << k.away << " #" << i;
  }
  // An order already due (a negative time) takes nothing from the ones behind it.
  std::vector<Entry> due = {Order("A", -30, 0), Order("B", 30, 2)};
  Elapse(due, 10);
  EXPECT_FLOAT_EQ(due[0].remaining, 0.f);
  EXPECT_FLOAT_EQ(due[1].remaining, 20.f);
}

}  // namespace
