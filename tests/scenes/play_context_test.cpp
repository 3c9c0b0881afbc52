// The play scene's assembly context: handles by type, steps in order, HUD parts by layer.
#include "game/kit/PlayContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/kit/SceneLook.h"
#include "game/kit/ShopPlan.h"

namespace {

using game::HudLayer;
using game::PlayContext;
using game::Step;

struct CounterHandles {
  int counter = 0;
};

class PlayContextTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  game::ShopPlan plan;
  PlayContext ctx{scene, plan, game::Look()};
};

TEST_F(PlayContextTest, HandlesAreFoundByTypeAndAMissingOneIsNamed) {
  EXPECT_EQ(ctx.Find<CounterHandles>(), nullptr);
  ctx.Provide(CounterHandles{7});
  ctx.Provide<int*>(nullptr);
  EXPECT_EQ(ctx.Get<CounterHandles>().counter, 7);
  ctx.Get<CounterHandles>().counter = 8;  // one value, shared by whoever asks
  EXPECT_EQ(ctx.Find<CounterHandles>()->counter, 8);

  try {
    ctx.Get<std::vector<float>>();
    FAIL() << "a missing handle was returned";
  } catch (const game::HandleError& e) {
    EXPECT_NE(std::string(e.what()).find("std::vector<float"), std::string::npos) << e.what();
  }
  try {
    ctx.Provide(CounterHandles{});
    FAIL() << "a handle was provided twice";
  } catch (const game::HandleError& e) {
    EXPECT_NE(std::string(e.what()).find("CounterHandles"), std::string::npos) << e.what();
  }
}

// Steps run by step, HUD parts by layer, each kind in registration order; a step may register
// later ones, and a run stops at the step it is given.
TEST_F(PlayContextTest, StepsRunInStepAndLayerOrderWhateverTheFeatureOrder) {
  std::vector<std::string> ran;
  auto log = [&](std::string what) { return [&ran, what](PlayContext&) { ran.push_back(what); }; };
  // A feature listed first that wires late and draws on top.
  ctx.On(Step::Wire, log("a.wire"));
  ctx.OnHud(HudLayer::AdBreak, log("a.adbreak"));
  // One listed second that builds early and draws at the bottom.
  ctx.OnHud(HudLayer::TouchAreas, log("b.touch"));
  ctx.On(Step::Fixtures, log("b.fixture"));
  ctx.OnHud(HudLayer::TouchAreas, log("b.touch2"));
  ctx.On(Step::Hub, [&](PlayContext& c) {
    ran.push_back("b.hub");
    c.On(Step::Last, log("b.last"));
  });
  ctx.On(Step::Templates, log("c.templates"));

  ctx.Run(Step::Hud);
  EXPECT_EQ(ran, (std::vector<std::string>{"c.templates", "b.fixture", "b.touch", "b.touch2", "a.adbreak"}));
  ran.clear();
  ctx.Run();
  EXPECT_EQ(ran, (std::vector<std::string>{"b.hub", "a.wire", "b.last"}));

  // Too late for a step that has passed.
  EXPECT_THROW(ctx.On(Step::Hud, log("late")), game::HandleError);
}

TEST_F(PlayContextTest, EventsReachTheirListenersInOrder) {
  struct Opened {
    int panel;
  };
  std::vector<int> heard;
  ctx.Raise(Opened{0});  // nobody listens yet
  ctx.Listen<Opened>([&](const Opened& e) { heard.push_back(e.panel); });
  ctx.Listen<Opened>([&](const Opened& e) { heard.push_back(e.panel * 10); });
  ctx.Raise(Opened{2});
  EXPECT_EQ(heard, (std::vector<int>{2, 20}));
}

TEST(NamedButtons, FindsByNameAndRefusesASecondButtonOfOneName) {
  game::NamedButtons b;
  auto* one = reinterpret_cast<engine::Button*>(0x10);
  auto* two = reinterpret_cast<engine::Button*>(0x20);
  b.Add("Shop", one);
  b.Add("TurnOff", two);
  EXPECT_EQ(b.Find("Shop"), one);
  EXPECT_EQ(b.Find("Nothing"), nullptr);
  EXPECT_THROW(b.Add("Shop", two), game::HandleError);
  EXPECT_EQ(b.Find("Shop"), one);
}

}  // namespace
