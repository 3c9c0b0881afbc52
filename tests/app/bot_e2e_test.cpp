// The player bot against a real `tovimart` child over its standard input and output: a fresh save
// played through the tutorial and one more day, and a game that dies under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bot/Bot.h"
#include "app/bot/Link.h"
#include "tests/common/TempDir.h"

namespace {

using bot::Json;

std::vector<std::string> GameArgs(const tovitest::TempDir& dir) {
  return {TOVIMART_EXE, "--headless", "--seed", "7", "--data-dir", dir.path().string(), "--automation", "stdio"};
}

Json Game(bot::Link& link) { return link.Call({{"cmd", "state"}}).value("game", Json()); }

TEST(BotE2e, AFreshSaveIsPlayedThroughTheTutorialAndOneMoreDay) {
  tovitest::TempDir dir("tovi-bot");
  std::string error;
  std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir), &error);
  ASSERT_TRUE(link) << error;
  bot::Bot player(*link, {});

  ASSERT_TRUE(player.StartGame(&error)) << error;
  ASSERT_TRUE(player.FinishTutorial(&error)) << error;
  EXPECT_EQ(player.dayPlayed(), 1);
  const Json day2 = Game(*link);
  ASSERT_EQ(day2["day"], 2);
  EXPECT_GT(day2["money"].get<double>(), 150.0 - 20.0) << "the first day's takings in, the water order paid";

  ASSERT_TRUE(player.PlayDay(&error)) << error;
  EXPECT_EQ(player.dayPlayed(), 2);
  const Json day3 = Game(*link);
  EXPECT_EQ(day3["day"], 3);
  EXPECT_FALSE(day3["shopOpen"].get<bool>());
  EXPECT_GE(day3["money"].get<double>(), day2["money"].get<double>()) << "a day of sales loses no money";
  EXPECT_EQ(day3["register"]["queueLength"], 0);
}

TEST(BotE2e, AStopRequestEndsTheDayEarlyWithStopped) {
  tovitest::TempDir dir("tovi-bot");
  std::string error;
  std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir), &error);
  ASSERT_TRUE(link) << error;
  bot::Bot player(*link, {});
  int checks = 0;
  player.stopRequested = [&] { return ++checks > 50; };
  ASSERT_TRUE(player.StartGame(&error)) << error;
  EXPECT_FALSE(player.FinishTutorial(&error));
  EXPECT_NE(error.find("stopped"), std::string::npos) << error;
}

TEST(BotE2e, AGameThatDiesAnswersErrorsInsteadOfHanging) {
  tovitest::TempDir dir("tovi-bot");
  std::string error;
  std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir), &error);
  ASSERT_TRUE(link) << error;
  EXPECT_TRUE(link->Call({{"cmd", "step"}, {"frames", 1}}).contains("ok"));
  EXPECT_TRUE(link->Call({{"cmd", "quit"}}).contains("ok"));
  for (int i = 0; i < 3; ++i) {
    const Json reply = link->Call({{"cmd", "state"}});
    ASSERT_TRUE(reply.contains("error")) << reply.dump();
    EXPECT_NE(reply["error"].get<std::string>().find("exited with status 0"), std::string::npos) << reply.dump();
  }
  bot::Bot player(*link, {});
  EXPECT_FALSE(player.StartGame(&error));
  EXPECT_FALSE(error.empty());

  EXPECT_FALSE(bot::SpawnStdio({"/nonexistent/tovimart"}, &error));
  EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
  EXPECT_FALSE(bot::ConnectTcp(0, &error));
}

}  // namespace
