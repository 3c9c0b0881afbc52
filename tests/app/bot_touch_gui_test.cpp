// The bot's touch-only hands against a real game in a window (GLES, offscreen video driver), where
// frames run in real time: only presses, drags across the look pad and the on-screen stick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/bot/Bot.h"
#include "app/bot/Hands.h"
#include "app/bot/Link.h"
#include "tests/common/TempDir.h"

namespace {

using bot::Json;

// A small window keeps the software renderer quick. No advertisements: on a window this small a
// banner covers the bottom quarter of the screen, the action buttons with it.
std::vector<std::string> WindowedGame(const std::filesystem::path& dir, bool consent) {
  std::vector<std::string> args = {TOVIMART_EXE, "--gles",     "--size",       "640x360", "--seed",          "7",
                                   "--data-dir", dir.string(), "--automation", "stdio",   "--ads-fail-rate", "1"};
  if (!consent) args.insert(args.end(), {"--consent-dialog", "0"});
  return args;
}

// A copy of the content whose splash screen moves on after a second instead of nine: it is
// waited out in real time.
std::filesystem::path QuickSplashContent(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  const fs::path content = dir / "content";
  fs::copy(TOVI_CONTENT_DIR, content, fs::copy_options::recursive);
  std::ifstream in(content / "ads.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string key = "\"splashSceneSwitchTime\": 9";
  const auto at = text.find(key);
  if (at == std::string::npos) throw std::runtime_error("ads.json: no splashSceneSwitchTime of 9");
  text.replace(at, key.size(), "\"splashSceneSwitchTime\": 1");
  std::ofstream(content / "ads.json") << text;
  return content;
}

class TouchHandsGui : public ::testing::Test {
 protected:
  // A game with a window plays on when its input closes: it is told to stop.
  void TearDown() override {
    if (game) game->Call({{"cmd", "quit"}});
    game.reset();
  }
  bot::Link& Start(bool consent, const std::vector<std::string>& more = {}) {
    std::string error;
    std::vector<std::string> args = WindowedGame(dir.path() / "save", consent);
    args.insert(args.end(), more.begin(), more.end());
    game = bot::SpawnStdio(args, &error);
    if (!game) throw std::runtime_error(error);
    return *game;
  }

  static glm::vec3 Vec(const Json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }
  glm::vec3 Get(bot::Link& link, const char* object, const char* field) {
    return Vec(link.Call({{"cmd", "get"}, {"component", "Transform"}, {"object", object}, {"field", field}})["value"]);
  }
  // Degrees between where the camera looks and the direction to `point`.
  float AimError(bot::Link& link, const glm::vec3& point) {
    const glm::vec3 e = glm::radians(Get(link, "PlayerRoot/Player/Main Camera", "euler"));
    const glm::vec3 forward(std::sin(e.y) * std::cos(e.x), -std::sin(e.x), std::cos(e.y) * std::cos(e.x));
    const glm::vec3 to = glm::normalize(point - Get(link, "PlayerRoot/Player/Main Camera", "position"));
    return glm::degrees(std::acos(std::clamp(glm::dot(forward, to), -1.f, 1.f)));
  }
  float Yaw(bot::Link& link) { return Get(link, "PlayerRoot/Player/Main Camera", "euler").y; }
  static glm::vec3 FirstActive(bot::Link& link, const std::string& name) {
    const Json found = link.Call({{"cmd", "find"}, {"name", name}});
    for (const Json& o : found["objects"])
      if (o["activeInHierarchy"].get<bool>()) return Vec(o["position"]);
    ADD_FAILURE() << "no active " << name;
    return glm::vec3(0.f);
  }
  // Polls every 30 frames, at most `seconds` x 60 frames: a window draws more than 60 frames a
  // second, and the splash's loading takes real time, so the waits before the shop are long.
  static bool WaitFor(bot::Link& link, const std::function<bool(const Json&)>& done, int seconds) {
    for (int i = 0; i < seconds * 2; ++i) {
      if (done(link.Call({{"cmd", "state"}}))) return true;
      link.Call({{"cmd", "step"}, {"frames", 30}});
    }
    return false;
  }

  // With a window, panels slide in over frames that pass between requests.
  static bool PressWhenShown(bot::Hands& hands, const std::string& target) {
    for (int i = 0; i < 40; ++i) {
      if (hands.Press(target)) return true;
      hands.Wait(15);
    }
    return false;
  }

  tovitest::TempDir dir{"tovi-touch"};
  std::unique_ptr<bot::Link> game;
};

TEST_F(TouchHandsGui, TurnsWithThePadAndWalksWithTheStickToTheComputerAndAShelf) {
  // Straight into the shop: the splash and the menu are the bot's test below.
  bot::Link& link = Start(false, {"--skip-intro"});
  std::unique_ptr<bot::Hands> hands = bot::MakeTouchHands(link);
  ASSERT_TRUE(WaitFor(
      link, [](const Json& s) { return s["scene"] == 3; }, 600));
  hands->Wait(60);
  ASSERT_TRUE(PressWhenShown(*hands, "HUD/welcomeScreen/Card/CloseWelcome"));
  hands->Wait(30);
  ASSERT_TRUE(PressWhenShown(*hands, "HUD/ObjectiveScreen/Card/CloseObjective"));
  ASSERT_TRUE(WaitFor(
      link, [](const Json& s) { return s["game"]["panels"].empty(); }, 10));

  // Sideways both ways, the second past where the first started.
  for (float degrees : {75.f, -160.f}) {
    const float before = Yaw(link);
    ASSERT_TRUE(hands->Turn(degrees)) << degrees;
    const float turned = std::remainder(Yaw(link) - before, 360.f);
    EXPECT_NEAR(turned, std::remainder(degrees, 360.f), 1.5f) << degrees;
  }
  // Down to the floor ahead: the tutorial's look around.
  const glm::vec3 floor = Get(link, "PlayerRoot/Player", "position") + glm::vec3(0.f, -1.f, 2.f);
  ASSERT_TRUE(hands->LookAt(floor));
  EXPECT_LE(AimError(link, floor), 1.5f);
  ASSERT_TRUE(WaitFor(
      link, [](const Json& s) { return s["game"]["tutorialStep"] == "MoveAround"; }, 10))
      << "the look around counts as one";

  ASSERT_TRUE(hands->WalkToObject("InteractComputer", 1.2f));
  const glm::vec3 computer = FirstActive(link, "InteractComputer"), at = Get(link, "PlayerRoot/Player", "position");
  EXPECT_LE(std::hypot(at.x - computer.x, at.z - computer.z), 1.2f);

  // Across the shop to the tutorial's shelf (the first big delivery, unpacked by the game); then up
  // and down its rows.
  const glm::vec3 shelf = FirstActive(link, "GeneralShelf");
  ASSERT_TRUE(hands->WalkTo({shelf.x, 0.f, shelf.z - 2.2f}, 0.4f));
  std::vector<glm::vec3> tags;
  const Json found = link.Call({{"cmd", "find"}, {"name", "PriceTag"}});
  for (const Json& o : found["objects"])
    if (o["activeInHierarchy"].get<bool>()) tags.push_back(Vec(o["position"]));
  ASSERT_GE(tags.size(), 2u) << "a shelf stands where the box was";
  // The lowest row and the highest: a look down and a look up.
  const auto [low, high] =
      std::minmax_element(tags.begin(), tags.end(), [](const glm::vec3& a, const glm::vec3& b) { return a.y < b.y; });
  for (const glm::vec3& row : {*low, *high}) {
    ASSERT_TRUE(hands->LookAt(row));
    EXPECT_LE(AimError(link, row), 1.5f);
  }
}

// The bot's own real-time path in a window: the consent questions, the splash and the menu into
// the shop, then the tutorial's first steps (the look around, the walk to the delivery, unpacking
// and picking up its box) by touches only. The whole tutorial is played headless on uneven frames
// (bot_e2e_tests); here what only a window has is exercised: frames whose length the bot cannot
// know beforehand and requests that take real time.
TEST_F(TouchHandsGui, TheTouchOnlyBotStartsTheTutorialInRealTime) {
  std::string error;
  const std::filesystem::path content = QuickSplashContent(dir.path());
  bot::Bot player(Start(true, {"--content-dir", content.string()}), bot::BotConfig{.touchOnly = true});
  ASSERT_TRUE(player.StartGame(&error)) << error;
  auto step = [&] { return game->Call({{"cmd", "state"}})["game"]["tutorialStep"].get<std::string>(); };
  player.stopRequested = [&] { return step() == "PutInToShelf"; };
  EXPECT_FALSE(player.FinishTutorial(&error));
  ASSERT_EQ(error, "stopped");
  const Json state = game->Call({{"cmd", "state"}})["game"];
  EXPECT_EQ(state["tutorialStep"], "PutInToShelf");
  ASSERT_TRUE(state["held"].is_object()) << "the first delivery's box in hand";
  EXPECT_EQ(state["held"]["product"], "WATER");
}

}  // namespace
