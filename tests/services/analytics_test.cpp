/*
 * Checks how the analytics manager turns event names into reported events, and when it holds them
 * back. Make adds the manager to the scene, and stepping frames lets its initialisation finish.
 * Events are then triggered through a static call, and the outcome is read from the engine log and
 * from the client's log file. The two can differ, since an event may be logged without being
 * reported.
 */
#include <fstream>

#include "ServicesFixture.h"
#include "engine/data/DataValue.h"
#include "engine/services/AnalyticsClient.h"
#include "game/analytics/AnalyticsManager.h"

using namespace engine;
using svctest::ServicesTest;
namespace fs = std::filesystem;

namespace {

class AnalyticsTest : public ServicesTest {
 protected:
  // The environment is assigned after the component is added but before any frame runs, so callers
  // must not step until this returns.
  AnalyticsManager* Make(AnalyticsManager::AnalyticsEnvironment env) {
    auto* m = GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
    m->analyticsEnvironment = env;
    return m;
  }
  // Names in the analytics log, oldest first; every line must carry the run id and a time.
  std::vector<std::string> Reported() {
    // Reads the whole file afresh on each call. A file that does not exist yet gives an empty
    // list, and a line that cannot be parsed fails the test and is skipped.
    std::vector<std::string> names;
    std::ifstream in(AnalyticsClient::Get().logPath());
    for (std::string line; std::getline(in, line);) {
      auto v = DataValue::Parse(line);
      EXPECT_TRUE(v && v->IsObject()) << line;
      if (!v) continue;
      EXPECT_EQ(v->Find("run")->AsString(), AnalyticsClient::Get().runId());
      EXPECT_EQ(v->Find("time")->AsString().size(), 24u) << line;  // 2024-05-01T12:00:00.000Z
      names.push_back(v->Find("name")->AsString());
    }
    return names;
  }
};

TEST_F(AnalyticsTest, NamesAreNormalisedAndLimitedToFortyCharacters) {
  Make(AnalyticsManager::AnalyticsEnvironment::Release);
  Step(0.5);
  ASSERT_TRUE(AnalyticsManager::FirebaseInitialized);
  struct Case {
    std::string name;
    std::string reported;  // "" = not reported
    std::string specials;  // the characters named by "Special character found", in order
  };
  const std::string forty(40, 'a');
  // Each special character becomes one underscore, so the length does not change: 38 letters plus
  // three specials stay at 41 and are rejected. Exactly 40 characters still pass. The specials of
  // a rejected name are logged too.
  const Case cases[] = {
      {"Shop Opened-Now:1", "Shop_Opened_Now_1", " -:"},
      {forty, forty, ""},
      {forty + "b", "", ""},
      {std::string(38, 'c') + " -:", "", " -:"},  // 41 after the replacements too
      {"ShopOpened", "ShopOpened", ""},
  };
  for (const Case& c : cases) {
    logStart = Log::lastSeq();
    // The login event is already in the file, so each case compares against the count before it
    // instead of expecting a fixed size.
    const auto before = Reported().size();
    AnalyticsManager::TriggerFirebaseEvent(c.name);
    const auto names = Reported();
    std::string specials;
    const std::string prefix = "Special character found ";
    for (auto& l : Log::Since(logStart))
      if (l.text.rfind(prefix, 0) == 0) specials += l.text.substr(prefix.size());
    EXPECT_EQ(specials, c.specials) << c.name;
    if (c.reported.empty()) {
      EXPECT_EQ(names.size(), before) << c.name;
      EXPECT_TRUE(Logged("Error: Event Name exceed 40 characters, Firebase event will not trigger...")) << c.name;
    } else {
      ASSERT_EQ(names.size(), before + 1) << c.name;
      EXPECT_EQ(names.back(), c.reported);
      EXPECT_TRUE(Logged("Firebase Event Triggered : " + c.reported));
    }
  }
}

TEST_F(AnalyticsTest, DevelopmentBuildsLogButNeverReport) {
  Make(AnalyticsManager::AnalyticsEnvironment::Development);
  Step(0.5);
  ASSERT_TRUE(AnalyticsManager::FirebaseInitialized);
  AnalyticsManager::TriggerFirebaseEvent("ShopOpened");
  EXPECT_TRUE(Logged("Firebase Event Triggered : ShopOpened"));
  EXPECT_TRUE(Logged("Could not report firebase Event in development environment..."));
  // The file is not even created, so the login event is held back as well.
  EXPECT_FALSE(fs::exists(AnalyticsClient::Get().logPath()));
}

TEST_F(AnalyticsTest, EventsBeforeInitialisationAreLostAndTheLoginComesFirst) {
  int initialised = 0;
  // Added before the manager exists, so the listener cannot miss the single notification.
  AnalyticsManager::OnFirebaseInitialized.AddListener([&] { ++initialised; });
  Make(AnalyticsManager::AnalyticsEnvironment::Release);
  Step(1.0 / 60);
  AnalyticsManager::TriggerFirebaseEvent("TooEarly");
  Step(0.05);
  AnalyticsManager::TriggerFirebaseEvent("StillEarly");
  Step(1);
  AnalyticsManager::TriggerFirebaseEvent("PickUpItemsBox");
  EXPECT_EQ(initialised, 1);
  // Neither early event turns up later, so events triggered before initialisation are dropped and
  // not queued.
  EXPECT_EQ(Reported(), (std::vector<std::string>{AnalyticsClient::kEventLogin, "PickUpItemsBox"}));
}

TEST_F(AnalyticsTest, AFailedDependencyCheckLeavesAnalyticsOffForTheRun) {
  // Set before Make, so the failure is in place when the manager's dependency check runs.
  AnalyticsClient::Get().settings().dependenciesAvailable = false;
  Make(AnalyticsManager::AnalyticsEnvironment::Release);
  Step(5);
  EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_FALSE(AnalyticsManager::FirebaseInitialized);
  AnalyticsManager::TriggerFirebaseEvent("ShopOpened");
  // Unlike in a development build, not even the trigger message is logged.
  EXPECT_FALSE(Logged("Firebase Event Triggered : ShopOpened"));
  EXPECT_FALSE(fs::exists(AnalyticsClient::Get().logPath()));
}

}  // namespace
