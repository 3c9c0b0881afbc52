// The bot's shopkeeping against a real `tovimart` child over stdio: on a fresh save the tutorial's
// boxes go onto a row, the empty box into the bin and the row gets its price; on the next morning
// the delivered box is stocked, and stock is ordered, hurried along and put out before opening; with
// every row stocked and money to spare, a shelf unit is bought, put out on the floor and stocked.
#include <gtest/gtest.h>

#include <cmath>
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

// With skipIntro the test closes the welcome cards itself; without it the game begins where the
// bot's StartGame takes over. The consent dialog is off and advertisements are set to fail, so
// neither gets in the way.
std::vector<std::string> GameArgs(const tovitest::TempDir& dir, bool skipIntro) {
  std::vector<std::string> args = {
      TOVIMART_EXE,   "--headless", "--seed",           "7", "--data-dir",      dir.path().string(),
      "--automation", "stdio",      "--consent-dialog", "0", "--ads-fail-rate", "1"};
  if (skipIntro) args.push_back("--skip-intro");
  return args;
}

// Units standing in rows, by product.
std::map<std::string, int> OnRows(bot::Eyes& eyes) {
  // Goes by the path: a unit counts when it lies under a shelf slot and no part of its path
  // contains "Box", which leaves out goods still packed. Each unit adds one under its name.
  std::map<std::string, int> units;
  for (const Json& u : eyes.FindComponent("ItemInfo"))
    if (u.value("path", "").find("/Slots/Slot") != std::string::npos &&
        u.value("path", "").find("Box") == std::string::npos)
      units[u.value("name", "")]++;
  return units;
}

double Pref(bot::Link& link, const std::string& key) {
  // A reply without a value gives -1, which cannot be mistaken for a price.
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

// Shelf units standing at the root of the scene (not the templates), by where they stand.
std::vector<Json> Units(bot::Eyes& eyes) {
  std::vector<Json> out;
  for (const Json& u : eyes.FindComponent("ToviShelf"))
    if (u.value("path", "").find('/') == std::string::npos) out.push_back(u);
  return out;
}

// Units of goods standing in the slots of the unit at `at`.
int UnitsOnShelfAt(bot::Eyes& eyes, const glm::vec3& at) {
  int n = 0;
  for (const Json& u : eyes.FindComponent("ItemInfo")) {
    const std::string path = u.value("path", "");
    if (path.find("/Slots/Slot") == std::string::npos || path.find("Box") != std::string::npos) continue;
    const glm::vec3 p = bot::Eyes::Where(u);
    n += std::hypot(p.x - at.x, p.z - at.z) < 1.3f;
  }
  return n;
}

TEST(BotShopkeeper, WithEveryRowStockedAndMoneyToSpareItBuysAShelfPutsItOutAndStocksIt) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "verbs");
    tovitest::TempDir dir("tovi-keep");
    std::string error;
    std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir, false), &error);
    ASSERT_TRUE(link) << error;
    {
      bot::Bot player(*link, {"balanced", touch});
      ASSERT_TRUE(player.StartGame(&error)) << error;
      ASSERT_TRUE(player.FinishTutorial(&error)) << error;
    }
    // A shop that has done well: money for a shelf and its goods, energy to hurry them along.
    link->Call({{"cmd", "pref_set"}, {"key", "CashValue"}, {"kind", "float"}, {"value", 600}});
    link->Call({{"cmd", "pref_set"}, {"key", "EnergyValue"}, {"kind", "int"}, {"value", 100}});
    std::unique_ptr<bot::Hands> hands = touch ? bot::MakeTouchHands(*link) : bot::MakeVerbHands(*link);
    bot::Eyes eyes(*link);
    ASSERT_EQ(Units(eyes).size(), 1u);
    const glm::vec3 first = bot::Eyes::Where(Units(eyes)[0]);
    const float storageDoor = bot::Eyes::Where(eyes.Find("StoreRoomDoor").at(0)).z;

    // The first morning stocks the first shelf's bare rows; once all four hold goods the next
    // order brings a shelf, which is put out and stocked.
    bot::Shopkeeper keeper(*link, *hands, *bot::FindStrategy("balanced"));
    auto added = [&]() -> Json {
      for (const Json& u : Units(eyes))
        if (glm::distance(bot::Eyes::Where(u), first) > 0.5f) return u;
      return nullptr;
    };
    for (int morning = 0; morning < 4 && (added().is_null() || UnitsOnShelfAt(eyes, bot::Eyes::Where(added())) == 0);
         ++morning) {
      ASSERT_TRUE(keeper.PrepareShop(&error)) << error;
      // What is still on its way comes meanwhile.
      eyes.WaitUntil(
          *hands, [](const Json& g) { return g["deliveries"].empty(); }, 600, "the deliveries", &error, 600);
    }
    const Json piece = added();
    ASSERT_FALSE(piece.is_null()) << "a second shelf unit stands in the shop";
    const Json game = eyes.Game();
    EXPECT_GE(game["today"]["stock"]["furnitureBought"], 1);
    EXPECT_TRUE(game["moving"].is_null()) << "nothing left in hand";
    EXPECT_TRUE(game["held"].is_null());

    const glm::vec3 at = bot::Eyes::Where(piece);
    EXPECT_GT(at.z, 0.5f) << "inside the entrance";
    EXPECT_LT(at.z, storageDoor - 1.f) << "out on the sales floor, not in the storage room";
    // Clear of the first unit (2 m wide, 0.6 m deep), turned by quarter turns.
    EXPECT_TRUE(std::abs(at.x - first.x) > 2.1f || std::abs(at.z - first.z) > 0.7f) << at.x << ", " << at.z;
    const float yaw = std::fmod(piece["euler"][1].get<float>() + 360.f, 90.f);
    EXPECT_TRUE(yaw < 0.5f || yaw > 89.5f) << piece["euler"];
    // Its customers can walk up to it.
    Json stand;
    for (const Json& p : eyes.Find("PointTarget"))
      if (p["path"] == "GeneralShelf/PointTarget" && glm::distance(bot::Eyes::Where(p), at) < 1.5f) stand = p;
    ASSERT_FALSE(stand.is_null());
    const glm::vec3 s = bot::Eyes::Where(stand);
    const Json way = link->Call({{"cmd", "path"}, {"to", {s.x, 0.f, s.z}}});
    ASSERT_GE(way["corners"].size(), 2u);
    const Json& end = way["corners"][way["corners"].size() - 2];
    EXPECT_LT(std::hypot(end[0].get<float>() - s.x, end[2].get<float>() - s.z), 0.2f) << way;

    EXPECT_GT(UnitsOnShelfAt(eyes, at), 0) << "the new shelf's rows are stocked";
    EXPECT_GE(game["money"].get<double>(), bot::FindStrategy("balanced")->reserve);
  }
}

}  // namespace
