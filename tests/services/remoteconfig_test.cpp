/*
 * Checks how remote settings travel from a payload to the game: parsed, fetched, activated,
 * announced through static events and copied into MyRemoteConfigManager. The fixture writes the
 * payload to a scratch file, names it as the client's source and then creates the analytics and
 * config objects that run the fetch. Tests change the file or the network state between steps and
 * count announcements to see when a retry or poll happened. The client, the events and the stored
 * preferences are shared beyond one object, so listeners are removed and runs are separated with
 * NextRun. The last test swaps the file for a local HTTP server.
 */
#include <httplib.h>

#include <atomic>
#include <thread>

#include "ServicesFixture.h"
#include "engine/services/RemoteConfigClient.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/remoteconfig/RemoteConfigManager.h"

using namespace engine;
using svctest::ServicesTest;
namespace fs = std::filesystem;

namespace {

// Three switches are written in three ways, as true, as the text "true" and as the number 1, and
// each has to end up as on in the game's fields.
const char* kPayload = R"({"welcomeCloseStaticInterAd": true, "boxDestroyInterstitialAd": "true",
  "DayEndBtnInterstitialAd": 1, "idleStateInterstitialAd": true, "idleStateTime": 45, "banner": 1})";

TEST(RemotePayload, OnlyAFlatObjectOfScalarsUpToOneMebibyteIsAccepted) {
  struct Case {
    std::string text;
    const char* problem;  // nullptr = accepted
  };
  // In the last case the filler alone is already the full limit, so the key and quotes around it
  // push the payload over. It is valid JSON, which leaves its size as the only reason to refuse
  // it.
  const Case cases[] = {
      {R"({"a": true, "b": 45, "c": "x", "d": 1.5})", nullptr},
      {"{}", nullptr},
      {"[1, 2]", "array, not an object"},
      {"\"text\"", "single value"},
      {"42", "single value"},
      {R"({"a": {"b": 1}})", "object as its value"},
      {R"({"a": [1]})", "array as its value"},
      {R"({"a": null})", "null"},
      {R"({"": 1})", "key is empty"},
      {R"({"a": tru)", "not valid JSON"},
      {"\x01\x02garbage", "not valid JSON"},
      {R"({"k": ")" + std::string(kMaxRemotePayloadBytes, 'x') + "\"}", "larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that one case's message can't satisfy the next.
    std::string error;
    auto values = ParseRemotePayload(c.text, &error);
    if (!c.problem) {
      EXPECT_TRUE(values.has_value()) << c.text << ": " << error;
    } else {
      EXPECT_FALSE(values.has_value()) << c.text.substr(0, 40);
      EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
  }
  // Passing nullptr shows that the error text is optional. The checks below cover conversion: 1.5
  // is cut to 1, the text "on" counts as true, and a default ConfigValue is false.
  auto v = ParseRemotePayload(R"({"t": 45, "f": 1.5, "b": true, "s": "on"})", nullptr);
  ASSERT_TRUE(v);
  EXPECT_EQ(ConfigValue(v->at("t"), ValueSource::RemoteValue).LongValue(), 45);
  EXPECT_EQ(ConfigValue(v->at("f"), ValueSource::RemoteValue).LongValue(), 1);
  EXPECT_TRUE(ConfigValue(v->at("b"), ValueSource::RemoteValue).BooleanValue());
  EXPECT_TRUE(ConfigValue(v->at("s"), ValueSource::RemoteValue).BooleanValue());
  EXPECT_FALSE(ConfigValue().BooleanValue());
}

class RemoteConfigTest : public ServicesTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the payload path is built from its scratch folder.
    ServicesTest::SetUp();
    payload = dir / "remote.json";
    // The event is static and outlives the fixture, and the listener captures this. The token is
    // kept so that TearDown can remove it before the object is gone.
    loadedToken = RemoteConfigManager::FirebaseRemoteConfigLoadedEvent.AddListener([this](RemoteConfigClient* c) {
      loads.push_back(c);
    });
  }
  void TearDown() override {
    RemoteConfigManager::FirebaseRemoteConfigLoadedEvent.RemoveListener(loadedToken);
    ServicesTest::TearDown();
  }
  // The objects of the splash scene that take part: analytics starts the fetch.
  void StartRun() {
    // Announcements are counted per run, so the list must be empty before the objects can trigger
    // one.
    loads.clear();
    // The source and the dependency latency have to be in place before AnalyticsManager exists,
    // because its start leads to the first fetch.
    RemoteConfigClient::DefaultInstance().SetSource(payload.string());
    AnalyticsClient::Get().settings().dependencyCheckLatency = 0;
    GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
    GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigManager>();
    mine = GameObject::Create("MyRemoteConfig")->AddComponent<MyRemoteConfigManager>();
  }
  // n is the total since StartRun and not a number of further loads; if that many have already
  // arrived, the condition holds at once.
  bool WaitForLoads(std::size_t n) {
    return StepUntil([&] { return loads.size() >= n; });
  }
  // Reads 0 when no marker is stored, which is how a fresh install is told from a later run.
  int Marker() { return PreferenceStore::Instance().GetInt(RemoteConfigManager::FirebaseRemoteConfigPref, 0); }

  fs::path payload;
  std::vector<RemoteConfigClient*> loads;
  ListenerToken loadedToken = 0;
  MyRemoteConfigManager* mine = nullptr;
};

TEST_F(RemoteConfigTest, NoNetworkOnAFreshInstallThenALaterSuccess) {
  WriteFile(payload, kPayload);
  // Set before StartRun so that the very first fetch meets the outage, although a good payload is
  // already there.
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  StartRun();
  ASSERT_TRUE(WaitForLoads(1));
  // A null client is still an announcement: the fetch failed and no earlier values exist. The
  // fields keep their starting values and no marker is written.
  EXPECT_EQ(loads[0], nullptr);
  EXPECT_TRUE(Logged("Remote Config: Data not loaded or not available yet..."));
  EXPECT_FALSE(mine->welcomeScreenCloseValue);
  EXPECT_EQ(mine->idleStateTimeValue, 0);
  EXPECT_EQ(Marker(), 0);

  Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  // The network is back, yet nothing is fetched before the pause ends. 59 s falls just short of
  // 60, and the next 1.5 s carry it to 60.5.
  Step(59);
  EXPECT_EQ(loads.size(), 1u);  // the retry waits a full minute
  Step(1.5);
  ASSERT_TRUE(WaitForLoads(2));
  EXPECT_NE(loads[1], nullptr);
  EXPECT_TRUE(Logged("Remote Config: Remote data loaded and ready for use. Last fetch time "));
  // The marker changes only with a successful load; later runs depend on it to fall back on kept
  // values.
  EXPECT_EQ(Marker(), 1);
  EXPECT_TRUE(mine->welcomeScreenCloseValue);
  EXPECT_TRUE(mine->boxDestroyInDustbeenValue);
  EXPECT_TRUE(mine->DayEndBtnValue);
  EXPECT_FALSE(mine->ChangePriceOkBtnValue);
  EXPECT_TRUE(mine->idleStateValue);
  EXPECT_EQ(mine->idleStateTimeValue, 45);

  // A success ends the retry loop.
  Step(130);
  // 130 s is longer than two retry pauses, so a loop still running would have fetched again. The
  // two logged fetches are the failed one and the successful one.
  EXPECT_EQ(loads.size(), 2u);
  EXPECT_EQ(CountLogged("Remote Config: Fetching data..."), 2);
}

TEST_F(RemoteConfigTest, ALaterRunWhoseFetchFailsAnnouncesThePreviousValues) {
  WriteFile(payload, kPayload);
  StartRun();
  ASSERT_TRUE(WaitForLoads(1));
  ASSERT_EQ(mine->idleStateTimeValue, 45);

  // Ends the first run, after which the old mine pointer is no longer used; StartRun sets a new
  // one.
  NextRun();
  WriteFile(payload, "{\"idleStateTime\": [garbage");
  StartRun();
  ASSERT_TRUE(WaitForLoads(1));
  EXPECT_TRUE(Logged("Remote Config: Data loaded from previous state..."));
  // Unlike on a fresh install, a failed fetch here passes on a real client, because the previous
  // run's values are kept.
  ASSERT_NE(loads[0], nullptr);
  EXPECT_EQ(mine->idleStateTimeValue, 45);
  EXPECT_TRUE(mine->welcomeScreenCloseValue);

  // The retry goes on while fetching fails; an oversize payload changes nothing either.
  WriteFile(payload, R"({"idleStateTime": 90, "pad": ")" + std::string(kMaxRemotePayloadBytes, ' ') + "\"}");
  // The oversize payload is valid JSON holding 90, so the 45 below shows it was refused as a whole
  // and not read in part.
  Step(61);
  // A failed retry is announced as well, again with the kept values, which is why the count goes
  // up without any new data.
  ASSERT_TRUE(WaitForLoads(2));
  EXPECT_EQ(mine->idleStateTimeValue, 45);
  EXPECT_EQ(RemoteConfigClient::DefaultInstance().GetValue("idleStateTime").LongValue(), 45);

  WriteFile(payload, R"({"idleStateTime": 90})");
  Step(61);
  ASSERT_TRUE(WaitForLoads(3));
  EXPECT_EQ(mine->idleStateTimeValue, 90);
  // A new payload replaces the whole set and does not merge into it, so a key that was dropped
  // falls back to off.
  EXPECT_FALSE(mine->welcomeScreenCloseValue);  // not in the new payload
}

// The first instance has to survive a second one being created and destroyed. If the copy took
// over Instance or left its listener behind, the last checks would fail.
TEST_F(RemoteConfigTest, ASecondMyRemoteConfigManagerLeavesTheFirstInCharge) {
  WriteFile(payload, kPayload);
  StartRun();
  ASSERT_TRUE(WaitForLoads(1));
  MyRemoteConfigManager* first = mine;
  auto* secondObject = GameObject::Create("MyRemoteConfig (2)");
  secondObject->AddComponent<MyRemoteConfigManager>();
  Step(0.1);
  EXPECT_EQ(MyRemoteConfigManager::Instance.get(), first);
  EXPECT_EQ(first->idleStateTimeValue, 45);

  // The copy goes with its scene; later loads must not reach it.
  Destroy(secondObject);
  // The step lets the destruction run its course before the event is raised by hand.
  Step(0.1);
  RemoteConfigManager::FirebaseRemoteConfigLoadedEvent.Invoke(&RemoteConfigClient::DefaultInstance());
  EXPECT_EQ(MyRemoteConfigManager::Instance.get(), first);
  EXPECT_EQ(first->idleStateTimeValue, 45);
}

TEST_F(RemoteConfigTest, LiveUpdatesArePolledActivatedAndAnnounced) {
  // Has to be set before StartRun. With a 5 s poll, the 6 s step below covers at least one poll of
  // the unchanged source.
  RemoteConfigClient::DefaultInstance().settings().pollSeconds = 5;
  WriteFile(payload, kPayload);
  int updates = 0;
  auto token = RemoteConfigManager::FirebaseRemoteConfigUpdatedEvent.AddListener([&](RemoteConfigClient*) { ++updates; });
  StartRun();
  ASSERT_TRUE(WaitForLoads(1));
  Step(6);
  EXPECT_EQ(updates, 0);  // nothing changed at the source

  // Against the first payload only idleStateTime changes, from 45 to 60, and reward is new. The
  // log line must therefore name those two keys and none that stayed the same.
  WriteFile(payload, R"({"welcomeCloseStaticInterAd": true, "boxDestroyInterstitialAd": "true",
    "DayEndBtnInterstitialAd": 1, "idleStateInterstitialAd": true, "idleStateTime": 60, "banner": 1, "reward": 1})");
  Step(5);
  ASSERT_TRUE(StepUntil([&] { return updates == 1; }));
  EXPECT_TRUE(Logged("Remote Config: Updated keys: idleStateTime, reward"));
  EXPECT_TRUE(Logged("Remote Config: Remote data updated and ready for use..."));
  EXPECT_EQ(RemoteConfigClient::DefaultInstance().GetValue("idleStateTime").LongValue(), 60);
  EXPECT_EQ(mine->idleStateTimeValue, 45);  // placements take updates at the next load only

  // An outage while listening is reported once, not at every poll.
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  const std::string outage = "Remote Config: Error occurred while listening: the device has no network connection";
  ASSERT_TRUE(StepUntil([&] { return Logged(outage); }));
  // Sixteen seconds span three polls of 5 s, so an outage reported at each poll would be counted
  // several times.
  const double t = Time::unscaledTime;
  ASSERT_TRUE(StepUntil([&] { return Time::unscaledTime > t + 16; }, 20));
  EXPECT_EQ(CountLogged(outage), 1);
  // The listener refers to a local counter, so it must be gone before the test returns.
  RemoteConfigManager::FirebaseRemoteConfigUpdatedEvent.RemoveListener(token);
}

TEST_F(RemoteConfigTest, UnreadableKeptValuesAreMovedAsideNotTrusted) {
  const fs::path kept = dir / RemoteConfigClient::kActiveFileName;
  // The file is valid JSON, but a kept value must be a scalar like a fetched one, so the nested
  // object makes it unreadable. It is written before NextRun so that the new run finds it.
  WriteFile(kept, R"({"values": {"idleStateTime": {"nested": 1}}})");
  NextRun();
  // With the kept file refused, the key has no value and reads as 0.
  EXPECT_EQ(RemoteConfigClient::DefaultInstance().GetValue("idleStateTime").LongValue(), 0);
  EXPECT_TRUE(fs::exists(kept.string() + ".bad"));
  EXPECT_TRUE(Logged("are unreadable"));
}

// A real HTTP server on the loopback interface, on a port the system picks.
TEST_F(RemoteConfigTest, FetchesOverHttpAndRejectsBadAnswers) {
  httplib::Server server;
  server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"idleStateTime": 45, "interstitial": 1})", "application/json");
  });
  server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
  server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"a\": \"" + std::string(2 * kMaxRemotePayloadBytes, 'x') + "\"}", "application/json");
  });
  // Binding is separate from listening, so the port number is known before the server thread
  // starts. A failed bind gives no positive port.
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // listen_after_bind blocks until the server is stopped, so it needs its own thread. The wait
  // below keeps the first request from arriving too early.
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  auto& client = RemoteConfigClient::DefaultInstance();
  client.settings().timeoutSeconds = 2;
  struct Case {
    std::string path;
    const char* problem;  // nullptr = success
  };
  // The good answer has to come first: its value 45 is activated, and each failing case after it
  // must leave that value untouched.
  const Case cases[] = {
      {"/config", nullptr},
      {"/missing", "HTTP status 404"},
      {"/garbage", "bad payload"},
      {"/huge", "larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    client.SetSource("http://127.0.0.1:" + std::to_string(port) + c.path);
    bool done = false;
    client.FetchAsync(0, [&](const FetchTask&) { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }, 10)) << c.path;
    if (!c.problem) {
      EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Success) << client.Info().lastFetchError;
      bool activated = false;
      // Fetching and activating are separate steps; the fetched values are activated before the
      // check at the end of the loop reads them.
      client.ActivateAsync([&](bool) { activated = true; });
      ASSERT_TRUE(StepUntil([&] { return activated; }));
    } else {
      EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Failure) << c.path;
      EXPECT_NE(client.Info().lastFetchError.find(c.problem), std::string::npos) << client.Info().lastFetchError;
    }
    EXPECT_EQ(client.GetValue("idleStateTime").LongValue(), 45) << c.path;
  }
  // Same server and path as the good case, so only the scheme can be the cause of the failure.
  client.SetSource("https://127.0.0.1:" + std::to_string(port) + "/config");
  bool done = false;
  client.FetchAsync(0, [&](const FetchTask&) { done = true; });
  ASSERT_TRUE(StepUntil([&] { return done; }));
  EXPECT_NE(client.Info().lastFetchError.find("unsupported address"), std::string::npos);

  // Stopping makes listen_after_bind return; without it the join would wait forever.
  server.stop();
  serving.join();
}

}  // namespace
