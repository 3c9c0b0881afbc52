// The strategies' prices against the price panel's figures, and finding them by name.
#include <gtest/gtest.h>

#include "app/bot/Strategy.h"

namespace {

TEST(BotStrategy, PricesFollowTheMarketAndTheCost) {
  struct Case {
    const char* strategy;
    double market, cost, price;
  } cases[] = {
      {"balanced", 1.52, 0.80, 1.52},  {"balanced", 22.80, 12.00, 22.80}, {"greedy", 1.52, 0.80, 2.28},
      {"greedy", 24.00, 12.00, 36.00}, {"cheap", 1.52, 0.80, 0.88},       {"cheap", 24.00, 12.00, 13.20},
  };
  for (const Case& c : cases) {
    const bot::Strategy* s = bot::FindStrategy(c.strategy);
    ASSERT_NE(s, nullptr) << c.strategy;
    const double price = s->price(c.market, c.cost);
    EXPECT_NEAR(price, c.price, 1e-9) << c.strategy << " at market " << c.market;
    // Within the panel's slider (up to 1.5 x market) and never at a loss.
    EXPECT_LE(price, 1.5 * c.market + 1e-9) << c.strategy;
    EXPECT_GT(price, c.cost) << c.strategy;
  }
}

TEST(BotStrategy, EveryNameIsFoundAndAnUnknownOneIsNot) {
  const std::vector<std::string> names = bot::StrategyNames();
  EXPECT_EQ(names, (std::vector<std::string>{"balanced", "greedy", "cheap"}));
  for (const std::string& n : names) {
    const bot::Strategy* s = bot::FindStrategy(n);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_EQ(s->name, n);
    EXPECT_GE(s->reserve, 0.0) << n;
  }
  EXPECT_EQ(bot::FindStrategy("Balanced"), nullptr);
  EXPECT_EQ(bot::FindStrategy(""), nullptr);
}

}  // namespace
