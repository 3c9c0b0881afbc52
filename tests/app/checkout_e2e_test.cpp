// The checkout as a player meets it, through a real `tovimart --headless --automation stdio`
// process: a shop with a stocked shelf (seeded into the save beforehand, as an earlier day would
// leave it), the door opened with a tap, customers coming in, the player stepping behind the
// counter, tapping each product, taking card and cash payments on the screens, and the money,
// checkouts and store level changing; a dozen customers in a row raise the level at six points.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/common/GameProcess.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/ServiceSettings.h"
#include "game/core/ToviRef.h"
#include "game/progress/TutorialState.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/StockedShelf.h"

namespace {

using nlohmann::json;

using Process = testing_game::GameProcess;

constexpr const char* kProduct = "CHOCO BAR";

// A save as an earlier day leaves it: the tutorial done up to serving, a price set, one sweet
// three shelves placed on the sales floor and filled.
void SeedSave(const std::filesystem::path& dir) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  engine::Audio::UseNull();
  engine::ServiceConfig::SetStateDir((dir / "state").string());
  engine::PreferenceStore::OpenInstance(dir);
  engine::Time::Reset();
  engine::Random::InitState(1);
  {
    auto scene = std::make_unique<engine::Scene>();
    game::LaunchOptions options;
    options.headless = true;
    options.contentDir = TOVI_CONTENT_DIR;
    options.dataDir = dir.string();
    game::RegisterScenes(*scene, options);
    scene->LoadSceneNow(3);
    scene->Frame(1.0 / 60);
    auto& store = engine::PreferenceStore::Instance();
    for (int s = 0; s <= static_cast<int>(TutorialState::OpenShop); ++s)
      SetTutorialFlag(static_cast<TutorialState>(s), 1);
    store.SetFloat(kProduct, 1.75f);
    for (float x : {-4.6f, -1.5f, 1.6f})
      ASSERT_NE(stockedshelf::Place("SweetShelf", kProduct, {x, 0.f, 6.5f}, 180.f, 100), nullptr);
    for (int i = 0; i < 30; ++i) scene->Frame(1.0 / 60);
  }
  engine::PreferenceStore::CloseInstance();
}

class CheckoutEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("tovi-checkout-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SeedSave(dir);
    p = std::make_unique<Process>(std::vector<std::string>{TOVIMART_EXE, "--headless", "--skip-intro", "--seed", "11",
                                                           "--data-dir", dir.string(), "--automation", "stdio",
                                                           "--consent-dialog", "0", "--ads-fail-rate", "1"});
  }
  void TearDown() override {
    if (p) {
      p->Call({{"id", 0}, {"cmd", "quit"}});
      EXPECT_EQ(p->Wait(), 0);
    }
    std::filesystem::remove_all(dir);
  }
  json Call(json r) {
    r["id"] = ++id;
    json out = p->Call(r);
    EXPECT_TRUE(out.is_object() && out.value("ok", false)) << r.dump() << " -> " << out.dump();
    return out;
  }
  json Game() { return Call({{"cmd", "state"}})["game"]; }
  void Step(int frames) { Call({{"cmd", "step"}, {"frames", frames}}); }
  // Steps until `done` holds on the game state, at most `seconds`.
  bool StepUntil(const std::function<bool(const json&)>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
      if (done(Game())) return true;
      Step(15);
    }
    return done(Game());
  }
  // Lays down the change from the drawer, largest pieces first.
  void CountOutChange(double change) {
    struct Piece {
      double value;
      const char* button;
    } pieces[] = {{50, "$50"},  {20, "$20"},   {10, "$10"},  {5, "$5"},    {1, "$1"},
                  {0.5, "50c"}, {0.25, "25c"}, {0.1, "10c"}, {0.05, "5c"}, {0.01, "1c"}};
    long cents = std::lround(change * 100);
    for (const Piece& pc : pieces) {
      const long v = std::lround(pc.value * 100);
      while (cents >= v) {
        Call({{"cmd", "press"}, {"target", std::string("Payment/CashDrawer/") + pc.button}});
        cents -= v;
      }
    }
  }
  // Serves the customer at the counter with whatever it offers; returns the amount it paid.
  double ServeOne(std::string* mode) {
    // Until every product lies on the counter.
    if (!StepUntil([](const json& g) { return g["flags"]["IsBusyWithItems"].get<bool>(); }, 240)) {
      ADD_FAILURE() << "no customer at the counter: " << Game()["customers"].dump()
                    << Call({{"cmd", "get"}, {"component", "ToviController"}, {"field", "TotalItems"}}).dump()
                    << Call({{"cmd", "log"}, {"since", 0}})["lines"].dump().substr(0, 3000);
      return 0;
    }
    Step(20);  // the last one stops bouncing
    // Tap each product lying on the counter.
    const json products = Call({{"cmd", "find"}, {"component", "InteractWithItem"}})["objects"];
    for (const json& k : products)
      if (k["activeInHierarchy"].get<bool>() &&
          k["path"].get<std::string>().find("CounterSlots") != std::string::npos) {
        Call({{"cmd", "look_at"}, {"object", k["path"]}});
        Step(2);
        Call({{"cmd", "tap_world"}, {"target", k["path"]}});
        Step(130);  // it slides past the scanner
      }
    if (!StepUntil([](const json& g) { return !g["register"]["paymentMode"].is_null(); }, 20)) {
      ADD_FAILURE() << "no payment offered: " << Game()["register"].dump();
      return 0;
    }
    const json reg = Game()["register"];
    *mode = reg["paymentMode"].get<std::string>();
    const double due = reg["due"].get<double>();
    const std::string serving = reg["servingId"].get<std::string>();
    const char* hand = *mode == "card" ? "Bankcard" : "CashHandy";
    json found = Call({{"cmd", "find"}, {"name", hand}})["objects"];
    std::string target;
    for (const json& o : found)
      if (o["activeInHierarchy"].get<bool>() && o["path"].get<std::string>().find(serving) != std::string::npos)
        target = o["path"];
    EXPECT_FALSE(target.empty()) << "the customer holds out its " << hand;
    Call({{"cmd", "look_at"}, {"object", target}});
    Step(2);
    Call({{"cmd", "tap_world"}, {"target", target}});
    Step(150);  // the camera flies to the payment view
    if (*mode == "card") {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", due);
      for (const char* c = text; *c; ++c)
        Call({{"cmd", "press"}, {"target", std::string("Payment/CardTerminal/Key") + *c}});
      Call({{"cmd", "press"}, {"target", "Payment/CardTerminal/KeyCheck"}});
    } else {
      CountOutChange(Game()["register"]["changeDue"].get<double>());
      Call({{"cmd", "press"}, {"target", "Payment/CashDrawer/CashOk"}});
    }
    EXPECT_TRUE(StepUntil([&](const json& g) { return g["register"]["servingId"] != serving; }, 10));
    Step(150);  // the camera flies back
    return due;
  }

  std::filesystem::path dir;
  std::unique_ptr<Process> p;
  int id = 0;
};

TEST_F(CheckoutEndToEnd, ServingCustomersPaysAndRaisesTheStoreLevel) {
  json g = Game();
  const double money0 = g["money"].get<double>();
  Step(10);  // the scene starts and rebuilds the saved pieces
  int shelves = 0;
  const json pieces = Call({{"cmd", "find"}, {"name", "SweetShelf"}})["objects"];
  for (const json& o : pieces) shelves += o["activeInHierarchy"].get<bool>() ? 1 : 0;
  ASSERT_EQ(shelves, 3) << "the shelves came back";
  // Open the shop: a tap on the door.
  Call({{"cmd", "look_at"}, {"object", "DoorEntrance"}});
  Step(2);
  Call({{"cmd", "tap_world"}, {"target", "DoorEntrance"}});
  ASSERT_TRUE(StepUntil([](const json& s) { return !s["flags"]["IsClosed"].get<bool>(); }, 5));
  ASSERT_TRUE(StepUntil([](const json& s) { return s["register"]["queueLength"].get<double>() > 0; }, 180))
      << "a customer queues at the register: " << Game()["customers"].dump() << Game()["notifications"].dump();
  // Step behind the counter.
  Call({{"cmd", "look_at"}, {"object", "CashierTrigger"}});
  Step(2);
  Call({{"cmd", "tap_world"}, {"target", "CashierTrigger"}});
  Step(2);
  ASSERT_TRUE(Game()["register"]["locked"].get<bool>());

  std::string mode;
  const double due = ServeOne(&mode);
  Step(60);
  g = Game();
  EXPECT_NEAR(g["money"].get<double>(), money0 + due, 0.011) << mode;
  EXPECT_EQ(Call({{"cmd", "pref_get"}, {"key", "totalCheckOuts"}})["value"], 1);
  EXPECT_EQ(g["storePoints"].get<double>(), 1.0);

  // A dozen in a row, by card and in cash.
  double paid = due;
  std::set<std::string> modes{mode};
  for (int i = 1; i < 12; ++i) {
    SCOPED_TRACE(i);
    paid += ServeOne(&mode);
    if (HasFatalFailure() || ::testing::Test::HasFailure()) {
      ADD_FAILURE() << Game().dump();
      break;
    }
    modes.insert(mode);
    g = Game();
    const int served = i + 1;
    EXPECT_EQ(g["storeLevel"].get<double>(), 1.0 + served / 6) << served;
    EXPECT_EQ(g["storePoints"].get<double>(), static_cast<double>(served % 6)) << served;
  }
  Step(60);
  g = Game();
  EXPECT_NEAR(g["money"].get<double>(), money0 + paid, 0.05);
  EXPECT_EQ(Call({{"cmd", "pref_get"}, {"key", "totalCheckOuts"}})["value"], 12);
  EXPECT_EQ(modes, (std::set<std::string>{"card", "cash"}));
}

}  // namespace
