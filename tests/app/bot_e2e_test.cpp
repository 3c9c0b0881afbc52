// The player bot against a real `tovimart` child over its standard input and output: a fresh save
// played through the tutorial and one more day, and a game that dies under it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/bot/Bot.h"
#include "app/bot/Counter.h"
#include "app/bot/Eyes.h"
#include "app/bot/Hands.h"
#include "app/bot/Link.h"
#include "tests/common/TempDir.h"

namespace {

using bot::Json;

// Arguments for a headless game with a fixed seed and its save in the test's own directory. The
// transport has to stay last, because the TCP test overwrites args.back() with its port.
std::vector<std::string> GameArgs(const tovitest::TempDir& dir) {
  return {TOVIMART_EXE, "--headless", "--seed", "7", "--data-dir", dir.path().string(), "--automation", "stdio"};
}

// A reply object without "game", such as an error, gives a null Json here.
Json Game(bot::Link& link) { return link.Call({{"cmd", "state"}}).value("game", Json()); }

// The first customer's payment is got wrong on purpose (wrong digits on the terminal, or wrong
// change laid down, and confirmed): the counter clears it and enters it again.
void GetThePaymentWrong(bot::Eyes& eyes, bot::Hands& hands, const Json& reg) {
  // Copied before anything is pressed: servingId picks out this customer's hand below and shows at
  // the end that the same customer is still being served.
  const std::string mode = reg["paymentMode"], serving = reg["servingId"];
  std::string hand;
  // Looks up to 24 times for the held-out card or cash whose path contains the serving id, so
  // another customer's hand is not taken. The Wait(15) in the loop header also runs once after the
  // hand is found.
  for (int i = 0; i < 24 && hand.empty(); ++i, hands.Wait(15))
    for (const Json& o : eyes.Find(mode == "card" ? "Bankcard" : "CashHandy"))
      if (o["path"].get<std::string>().find(serving) != std::string::npos) hand = o["path"];
  ASSERT_FALSE(hand.empty()) << mode;
  const std::string ok = mode == "card" ? "Payment/CardTerminal/KeyCheck" : "Payment/CashDrawer/CashOk";
  hands.LookAtObject(hand);
  hands.TapWorld(hand);
  // The payment view takes time to open after the tap; its confirm button coming on screen is the
  // sign that keys can be pressed.
  for (int i = 0; i < 20 && !eyes.OnScreen(ok); ++i) hands.Wait(15);
  ASSERT_TRUE(eyes.OnScreen(ok));
  hands.Wait(20);
  // By card this types 999. In cash the digit is ignored and the $50 button is pressed three
  // times, laying down 150.
  for (const char* key : {"9", "9", "9"})
    hands.Press(mode == "card" ? std::string("Payment/CardTerminal/Key") + key : "Payment/CashDrawer/$50");
  hands.Press(ok);
  hands.Wait(120);
  ASSERT_EQ(eyes.Game()["register"]["servingId"], serving) << "the wrong payment is refused";
}

TEST(BotE2e, AFreshSaveIsPlayedThroughTheTutorialAndOneMoreDay) {
  tovitest::TempDir dir("tovi-bot");
  std::string error;
  std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir), &error);
  ASSERT_TRUE(link) << error;
  // The bot, the eyes and the hands share one link and so act on one game. The link is declared
  // first and therefore outlives them.
  bot::Bot player(*link, {});
  bot::Eyes eyes(*link);
  std::unique_ptr<bot::Hands> hands = bot::MakeVerbHands(*link);

  ASSERT_TRUE(player.StartGame(&error)) << error;
  // Held at the first payment, which the test gets wrong before the counter takes over.
  player.stopRequested = [&] { return eyes.Game()["register"]["paymentMode"].is_string(); };
  // Being stopped counts as a failure with the error "stopped", but the game stays at the payment,
  // so the test can carry on by hand over the same link.
  ASSERT_FALSE(player.FinishTutorial(&error));
  ASSERT_EQ(error, "stopped");
  // Taken while the payment is still open, since "due" is compared with the counter's takings
  // after the customer has been served.
  const Json reg = eyes.Game()["register"];
  GetThePaymentWrong(eyes, *hands, reg);
  bot::Counter counter(eyes, *hands);
  bool served = false;
  ASSERT_TRUE(counter.ServeOne(20, &served, &error)) << error;
  EXPECT_TRUE(served);
  // Within half a cent of the amount due, so the wrong entry made earlier added nothing to the
  // takings.
  EXPECT_NEAR(counter.takings(), reg["due"].get<double>(), 0.005);

  // Without this the next payment offered would stop the bot again. The second FinishTutorial
  // picks up from the current state of the game.
  player.stopRequested = nullptr;
  ASSERT_TRUE(player.FinishTutorial(&error)) << error;
  EXPECT_EQ(player.dayPlayed(), 1);
  const Json day2 = Game(*link);
  ASSERT_EQ(day2["day"], 2);
  EXPECT_EQ(day2["tutorialStep"], "EndDay") << "every step done";
  EXPECT_GT(day2["money"].get<double>(), 150.0 - 20.0) << "the first day's takings in, the water order paid";

  // The count runs over the whole save and already includes the first day, so the second day is
  // judged by its growth. A reply without a value counts as 0.
  auto checkouts = [&] { return link->Call({{"cmd", "pref_get"}, {"key", "totalCheckOuts"}}).value("value", 0); };
  const int servedBefore = checkouts();
  ASSERT_TRUE(player.PlayDay(&error)) << error;
  EXPECT_EQ(player.dayPlayed(), 2);
  const Json day3 = Game(*link);
  EXPECT_EQ(day3["day"], 3);
  EXPECT_FALSE(day3["shopOpen"].get<bool>());
  EXPECT_EQ(day3["dayTime"], 0.0);
  EXPECT_GT(checkouts(), servedBefore) << "customers served on the second day";
  EXPECT_GT(day3["money"].get<double>(), 0.0) << "stock bought within the money there is";
  EXPECT_EQ(day3["register"]["queueLength"], 0);
}

// The whole tutorial on a fresh save, the consent questions first, played only with touches and
// into DAY 2, on frames as uneven as a busy phone's: every drag and push of the stick carries the
// view and the player a different way than the last, and the touch hands correct until they get
// there.
TEST(BotE2e, TheTouchOnlyBotFinishesTheTutorialOnUnevenFrames) {
  tovitest::TempDir dir("tovi-bot");
  std::string error;
  std::vector<std::string> args = GameArgs(dir);
  args.push_back("--uneven-frames");
  std::unique_ptr<bot::Link> link = bot::SpawnStdio(args, &error);
  ASSERT_TRUE(link) << error;
  std::vector<double> lengths;
  for (int i = 0; i < 2; ++i) {
    const double before = link->Call({{"cmd", "step"}, {"frames", 0}})["time"].get<double>();
    lengths.push_back(link->Call({{"cmd", "step"}, {"frames", 1}})["time"].get<double>() - before);
  }
  EXPECT_NE(lengths[0], lengths[1]) << "frames of one length";

  bot::Bot player(*link, bot::BotConfig{.touchOnly = true});
  ASSERT_TRUE(player.StartGame(&error)) << error;
  ASSERT_TRUE(player.FinishTutorial(&error)) << error;
  const Json state = Game(*link);
  EXPECT_EQ(state["day"], 2);
  EXPECT_EQ(state["tutorialStep"], "EndDay") << "every step done";
  ASSERT_FALSE(state["pastDays"].empty());
  EXPECT_GT(state["pastDays"][0]["served"].get<int>(), 0);
}

// The day's report is up and an advertisement comes over it before START THE NEXT DAY is pressed:
// the bot closes the advertisement and the next day starts.
TEST(BotE2e, AnAdvertisementOverTheNextDayButtonIsClosedAndTheNextDayStarts) {
  tovitest::TempDir dir("tovi-bot");
  std::string error;
  std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir), &error);
  ASSERT_TRUE(link) << error;
  bot::Bot player(*link, {});
  bot::Eyes eyes(*link);
  ASSERT_TRUE(player.StartGame(&error)) << error;
  // Held when END THE DAY is offered; the test opens the day's figures itself.
  player.stopRequested = [&] { return eyes.OnScreen("dayEnd"); };
  ASSERT_FALSE(player.FinishTutorial(&error));
  ASSERT_EQ(error, "stopped");
  ASSERT_TRUE(link->Call({{"cmd", "press"}, {"target", "dayEnd"}}).contains("ok"));
  // The settings opened and closed over it: their interstitial comes up over the panel.
  bool covered = false;
  for (int i = 0; i < 20 && !covered; ++i) {
    ASSERT_TRUE(link->Call({{"cmd", "press"}, {"target", "SettingBtn"}}).contains("ok"));
    link->Call({{"cmd", "step"}, {"frames", 10}});
    const std::vector<Json> settings = eyes.Find("PanelSettings");
    ASSERT_FALSE(settings.empty()) << "the settings open";
    const std::string close = settings.front()["path"].get<std::string>() + "/Frame/TitleBar/Close";
    ASSERT_TRUE(link->Call({{"cmd", "press"}, {"target", close}}).contains("ok"));
    link->Call({{"cmd", "step"}, {"frames", 10}});
    covered = !eyes.FindPath("ServiceOverlay/FullScreenAd").is_null();
    if (!covered) link->Call({{"cmd", "step"}, {"seconds", 5}});  // the next advertisement loads
  }
  ASSERT_TRUE(covered);
  const Json refused = link->Call({{"cmd", "press"}, {"target", "NextDay"}});
  EXPECT_NE(refused.value("error", "").find("covered by 'ServiceOverlay/FullScreenAd"), std::string::npos)
      << refused.dump();
  player.stopRequested = nullptr;
  ASSERT_TRUE(player.FinishTutorial(&error)) << error;
  EXPECT_EQ(Game(*link)["day"], 2);
}

TEST(BotE2e, AStopRequestEndsThePlaySoonWithStopped) {
  tovitest::TempDir dir("tovi-bot");
  std::string error;
  std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir), &error);
  ASSERT_TRUE(link) << error;
  bot::Bot player(*link, {});
  ASSERT_TRUE(player.StartGame(&error)) << error;
  int checks = 0;
  // The first 20 checks let the play go on and the 21st stops it. The count is never reset, so
  // PlayDay below is stopped at its first check.
  player.stopRequested = [&] { return ++checks > 20; };
  EXPECT_FALSE(player.FinishTutorial(&error));
  EXPECT_EQ(error, "stopped");
  EXPECT_EQ(Game(*link)["day"], 1);
  EXPECT_FALSE(player.PlayDay(&error));
  EXPECT_EQ(error, "stopped");
}

TEST(BotE2e, AGameThatDiesAnswersErrorsInsteadOfHanging) {
  tovitest::TempDir dir("tovi-bot");
  std::string error;
  std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir), &error);
  ASSERT_TRUE(link) << error;
  EXPECT_TRUE(link->Call({{"cmd", "step"}, {"frames", 1}}).contains("ok"));
  EXPECT_TRUE(link->Call({{"cmd", "quit"}}).contains("ok"));
  // Asked repeatedly, because each call after the exit has to report the exit status, not just the
  // first one.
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

// A game killed mid-tutorial and started again shows the step's hint, but the shop's door is shut
// and the computer closed: the bot puts back what the restart undid and finishes the day.
TEST(BotE2e, TheTutorialResumesAfterTheGameIsKilled) {
  tovitest::TempDir dir("tovi-bot");
  std::string error;
  {
    std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir), &error);
    ASSERT_TRUE(link) << error;
    bot::Bot player(*link, {});
    ASSERT_TRUE(player.StartGame(&error)) << error;
    player.stopRequested = [&] { return Game(*link)["tutorialStep"] == "OrderSomeItems"; };
    ASSERT_FALSE(player.FinishTutorial(&error));
    ASSERT_EQ(error, "stopped");
    ASSERT_GT(link->processId(), 0);
    kill(static_cast<pid_t>(link->processId()), SIGKILL);
  }
  std::unique_ptr<bot::Link> link = bot::SpawnStdio(GameArgs(dir), &error);
  ASSERT_TRUE(link) << error;
  bot::Bot player(*link, {});
  ASSERT_TRUE(player.StartGame(&error)) << error;
  EXPECT_EQ(Game(*link)["tutorialStep"], "OrderSomeItems");
  EXPECT_EQ(Game(*link)["shopOpen"], false);
  ASSERT_TRUE(player.FinishTutorial(&error)) << error;
  EXPECT_EQ(Game(*link)["day"], 2);
}

// Whatever a game answers (null, missing fields, other kinds), the bot reports a failure and
// never throws.
TEST(BotE2e, OddRepliesNeverStopTheBotWithAnException) {
  struct Odd : bot::Link {
    int n = 0;
    Json Call(Json) override {
      static const char* kReplies[] = {
          "null",
          "{}",
          R"({"game": null, "scene": 3})",
          R"({"error": null})",
          R"({"ok": true, "scene": 3, "frame": "x", "time": null, "game": {"day": null, "held": {"units": "many"},
             "customers": [null, 3], "register": "x", "deliveries": {"a": 1}, "buttons": [null, {"name": 4}],
             "flags": null, "tutorialStep": 5, "today": null}, "objects": [null, {"position": null, "euler": 3}]})",
          R"({"ok": true, "scene": 2, "objects": {"path": 1}, "game": []})"};
      return Json::parse(kReplies[n++ % 6]);
    }
  } odd;
  bot::Bot player(odd, {});
  std::string error;
  EXPECT_NO_THROW(EXPECT_FALSE(player.StartGame(&error)));
  EXPECT_NO_THROW(EXPECT_FALSE(player.FinishTutorial(&error)));
  EXPECT_NO_THROW(EXPECT_FALSE(player.PlayDay(&error)));
}

TEST(BotE2e, AGameOverTcpAnswersAsOverItsPipes) {
  tovitest::TempDir dir("tovi-bot");
  std::string error;
  // Gives a port from 20000 to 39999, so that test processes running side by side seldom collide:
  // process 45123 gets 25123.
  const int port = 20000 + static_cast<int>(getpid() % 20000);
  std::vector<std::string> args = GameArgs(dir);
  args.back() = "tcp:" + std::to_string(port);
  std::unique_ptr<bot::Link> child = bot::SpawnStdio(args, &error);  // keeps the game's process
  ASSERT_TRUE(child) << error;
  std::unique_ptr<bot::Link> tcp;
  // The child may not be listening yet. Up to 200 attempts with 20 ms between them allow about
  // four seconds, and the last error is kept for the assertion.
  for (int i = 0; i < 200 && !tcp; ++i) {
    tcp = bot::ConnectTcp(port, &error);
    if (!tcp) usleep(20 * 1000);
  }
  ASSERT_TRUE(tcp) << error;
  const Json stepped = tcp->Call({{"cmd", "step"}, {"frames", 30}});
  EXPECT_EQ(stepped["frame"], 30) << stepped.dump();
  const Json state = tcp->Call({{"cmd", "state"}});
  // Still 30: asking for the state does not advance the game, only the step did.
  EXPECT_EQ(state["frame"], 30);
  EXPECT_TRUE(state["game"].is_object());
  EXPECT_TRUE(tcp->Call({{"cmd", "quit"}}).contains("ok"));
  EXPECT_TRUE(tcp->Call({{"cmd", "state"}}).contains("error")) << "the game has gone";
}

}  // namespace
