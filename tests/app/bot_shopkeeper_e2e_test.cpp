// The bot's shopkeeping against a real `tovimart` child over stdio: on a fresh save the tutorial's
// boxes go onto a row, the empty box into the bin and the row gets its price; on the next morning
// the delivered box is stocked, and stock is ordered, hurried along and put out before opening.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/bot/Bot.h"
#include "app/bot/Eyes.h"
#include "app/bot/Hands.h"
#include "app/bot/Link.h"
#include "app/bot/Shopkeeper.h"
#include "app/bot/Strategy.h"
#include "tests/common/TempDir.h"

namespace {

using bot::Json;

std::vector<std::string> GameArgs(const tovitest::TempDir& dir, bool skipIntro) {
  std::vector<std::string> args = {
      TOVIMART_EXE,   "--headless", "--seed",           "7", "--data-dir",      dir.path().string(),
      "--automation", "stdio",      "--consent-dialog", "0", "--ads-fail-rate", "1"};
  if (skipIntro) args.push_back("--skip-intro");
  return args;
}

// Units standing in rows, by product.
std::map<std::string, int> OnRows(bot::Eyes& eyes) {
  std::map<std::string, int> units;
  for (const Json& u : eyes.FindComponent("ItemInfo"))
    if (u.value("path", "").find("/Slots/Slot") != std::string::npos &&
        u.value("path", "").find("Box") == std::string::npos)
      units[u.value("name", "")]++;
  return units;
}

double Pref(bot::Link& link, const std::string& key) {
  return link.Call({{"cmd", "pref_get"}, {"key", key}}).value("value", -1.0);
}

TEST(BotShopkeeper, TheTutorialsBoxesAreStockedBinnedAndPricedByEachStrategy) {
  // WATER: unit cost 0.80, market 1.52. A price more than 1.25 x market costs 4 energy.
  struct Case {
    const char* strategy;
    double price;
    int energy;
  } cases[] = {{"balanced", 1.52, 100}, {"greedy", 2.28, 96}, {"cheap", 0.88, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strategy);
    tovitest::TempDir dir("tovi-keep");
    std::string error;
    std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir, true), &error);
    ASSERT_TRUE(link) << error;
    std::unique_ptr<bot::Hands> hands = bot::MakeVerbHands(*link);
    bot::Eyes eyes(*link);
    hands->Wait(60);
    ASSERT_TRUE(hands->Press("HUD/welcomeScreen/Card/CloseWelcome"));
    hands->Wait(30);
    ASSERT_TRUE(hands->Press("HUD/ObjectiveScreen/Card/CloseObjective"));
    hands->Wait(5);
    // A look round lets the player walk; the first deliveries stand in the store room.
    hands->LookAt({0.5f, 0.f, 5.f});
    auto ready = [&](const Json& g) {
      return g["tutorialStep"] != "LookAround" && eyes.Find("GeneralShelf").size() == 1 &&
             eyes.Find("Interactive Box").size() == 1;
    };
    ASSERT_TRUE(eyes.WaitUntil(*hands, ready, 15, "the first deliveries", &error)) << error;

    bot::Shopkeeper keeper(*link, *hands, *bot::FindStrategy(c.strategy));
    ASSERT_TRUE(keeper.PrepareShop(&error)) << error;
    const Json game = eyes.Game();
    EXPECT_EQ(game["tutorialStep"], "OpenShop") << bot::Eyes::Describe(game);
    EXPECT_TRUE(game["held"].is_null());
    EXPECT_TRUE(game["panels"].empty()) << game["panels"];
    EXPECT_TRUE(eyes.FindComponent("ToviBox").empty()) << "the shelf unpacked, the water box binned";
    EXPECT_EQ(OnRows(eyes), (std::map<std::string, int>{{"WATER", 8}}));
    EXPECT_NEAR(Pref(*link, "WATER"), c.price, 0.011);
    EXPECT_EQ(game["energy"], c.energy);
  }
}

TEST(BotShopkeeper, TheNextMorningTheDeliveryIsStockedAndTheBareRowsFilled) {
  tovitest::TempDir dir("tovi-keep");
  std::string error;
  std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir, false), &error);
  ASSERT_TRUE(link) << error;
  {
    bot::Bot player(*link, {});
    ASSERT_TRUE(player.StartGame(&error)) << error;
    ASSERT_TRUE(player.FinishTutorial(&error)) << error;
  }
  std::unique_ptr<bot::Hands> hands = bot::MakeVerbHands(*link);
  bot::Eyes eyes(*link);
  const Json morning = eyes.Game();
  ASSERT_EQ(morning["day"], 2);
  const int waterBefore = OnRows(eyes)["WATER"];

  const bot::Strategy& cheap = *bot::FindStrategy("cheap");
  bot::Shopkeeper keeper(*link, *hands, cheap);
  ASSERT_TRUE(keeper.PrepareShop(&error)) << error;
  const Json game = eyes.Game();
  EXPECT_TRUE(game["held"].is_null());
  EXPECT_TRUE(game["panels"].empty()) << game["panels"];
  // Stock ordered for the bare rows, hurried along with energy to spare and put out before opening.
  const std::map<std::string, int> rows = OnRows(eyes);
  EXPECT_GT(rows.at("WATER"), waterBefore) << "the water ordered yesterday is on a row";
  EXPECT_GT(rows.size(), 1u) << "the bare rows hold other products";
  EXPECT_LT(game["money"].get<double>(), morning["money"].get<double>());
  EXPECT_GE(game["money"].get<double>(), cheap.reserve) << "never below the reserve";
  EXPECT_LT(game["energy"].get<int>(), morning["energy"].get<int>());
  EXPECT_GE(game["energy"].get<int>(), cheap.energyKept);
  EXPECT_NEAR(Pref(*link, "WATER"), 0.88, 0.011) << "cheap asks a little over the unit cost";
  for (const auto& [product, units] : rows)
    EXPECT_LT(Pref(*link, product), Pref(*link, product + "MarketRate")) << product << " is priced under the market";
}

}  // namespace
