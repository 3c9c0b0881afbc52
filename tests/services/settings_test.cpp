/*
 * Checks how JSON settings files and command line flags reach the ads, analytics and remote config
 * managers and the services behind them. Each test writes a small file into the scratch folder,
 * loads it into a manager on an inactive object and reads the manager's fields or the settings of
 * the shared services. Problems are expected to be reported by field name while the affected
 * fields keep their defaults. Flags are kept as overrides, so they have to be applied before the
 * file is loaded. The last test checks which links the application agrees to open.
 */
#include "ServicesFixture.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ConsentService.h"
#include "engine/services/RemoteConfigClient.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/remoteconfig/RemoteConfigManager.h"

using namespace engine;
using svctest::ServicesTest;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ServicesTest {
 protected:
  // Each call creates a new object with its own component, so values loaded by one case can't show
  // up in the next one's manager.
  template <class T>
  T* Make() {
    GameObject* g = GameObject::Create(T::kTypeName);
    g->SetActive(false);  // settings are read before the object wakes
    return g->AddComponent<T>();
  }
  // Names other than "ads" and "analytics" go to the remote config manager. That one also takes
  // the content folder.
  bool Load(const std::string& which, const fs::path& path, std::string* error) {
    if (which == "ads") return Make<AdsManager>()->LoadSettings(path.string(), error);
    if (which == "analytics") return Make<AnalyticsManager>()->LoadSettings(path.string(), error);
    return Make<RemoteConfigManager>()->LoadSettings(path.string(), TOVI_CONTENT_DIR, error);
  }
};

TEST_F(SettingsTest, ShippedContentLoadsWithoutErrors) {
  for (const char* which : {"ads", "analytics", "remoteconfig"}) {
    std::string error;
    EXPECT_TRUE(Load(which, fs::path(TOVI_CONTENT_DIR) / (std::string(which) + ".json"), &error)) << error;
  }
  // The default remote source is a shipped file whose payload is acceptable.
  const std::string source = RemoteConfigClient::DefaultInstance().source();
  // The source was set by the remoteconfig load, the last in the loop above, so this part depends
  // on that load having run.
  ASSERT_FALSE(source.empty());
  std::ifstream in(source);
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  EXPECT_TRUE(ParseRemotePayload(text.str(), &why)) << source << ": " << why;
}

TEST_F(SettingsTest, BadFilesAreReportedByFieldAndKeepDefaults) {
  struct Case {
    const char* which;
    const char* text;
    const char* mentions;
  };
  // The third column is matched as a part of the message, so a case passes only if the report
  // names the field or the problem. The last two rows of other kinds, a list and broken JSON, fail
  // before any field is looked at.
  const Case cases[] = {
      {"ads", R"({"accountName": "Shop"})", "accountName: unknown value 'Shop'"},
      {"ads", R"({"admobInterstitialID": "one"})", "admobInterstitialID"},
      {"ads", R"({"network": {"failRate": 2}})", "network.failRate"},
      {"ads", R"x({"privacyPolicyLink": "javascript:alert(1)"})x", "privacyPolicyLink"},
      {"ads", "[1, 2]", "expected an object"},
      {"analytics", R"({"analyticsEnvironment": "Staging"})", "analyticsEnvironment"},
      {"remoteconfig", R"({"pollSeconds": -3})", "pollSeconds"},
      {"remoteconfig", "{ not json", "not valid JSON"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own file, bad0.json, bad1.json and so on, so a leftover can't be read by
    // a later case.
    const fs::path p = dir / ("bad" + std::to_string(n++) + ".json");
    WriteFile(p, c.text);
    std::string error;
    EXPECT_FALSE(Load(c.which, p, &error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  auto* ads = Make<AdsManager>();
  // One good field sits between two bad ones. It must still be applied, so a bad field does not
  // end the reading of the file.
  WriteFile(dir / "partly.json", R"({"accountName": "Shop", "splashSceneSwitch": "Enable", "network": {"failRate": 2}})");
  ads->LoadSettings((dir / "partly.json").string());
  EXPECT_EQ(ads->accountName, AdsManager::Account::None);
  EXPECT_EQ(ads->splashSceneSwitch, AdsManager::SplashSceneSwitcher::Enable);
  // A rate of 2 is refused and not cut to the nearest allowed value; the setting stays at 0.
  EXPECT_EQ(ads::AdNetwork::Get().settings().failRate, 0.0);
  std::string error;
  EXPECT_FALSE(Load("ads", dir / "absent.json", &error));
  EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

TEST_F(SettingsTest, ThePacingGuardIsOffUnlessTheSettingsSayOn) {
  auto* ads = Make<AdsManager>();
  WriteFile(dir / "ads.json", R"({"accountName": "GooglePlay"})");
  ads->LoadSettings((dir / "ads.json").string());
  EXPECT_FALSE(ads->holdFullScreenWhileBusy);
  // The same object loads the rewritten file, so the second check shows the switch going from off
  // to on.
  WriteFile(dir / "ads.json", R"({"accountName": "GooglePlay", "holdFullScreenWhileBusy": true})");
  ads->LoadSettings((dir / "ads.json").string());
  EXPECT_TRUE(ads->holdFullScreenWhileBusy);
  std::string error;
  // Text is not accepted as a switch here, unlike in a remote payload, where "on" counts as true.
  WriteFile(dir / "bad.json", R"({"holdFullScreenWhileBusy": "yes"})");
  EXPECT_FALSE(Load("ads", dir / "bad.json", &error));
  EXPECT_NE(error.find("holdFullScreenWhileBusy"), std::string::npos) << error;
}

TEST_F(SettingsTest, CommandLineOverridesWinOverContent) {
  std::string error;
  // "form" fills only the form error and leaves the update error empty, as the last checks below
  // confirm.
  ASSERT_TRUE(ServiceConfig::ApplyFlags({"--ads-fail-rate", "1", "--ads-latency", "0.25", "--consent-required", "1",
                                         "--consent-error", "form"},
                                        &error))
      << error;
  // The file contradicts the flags on purpose: fail rate 0 against 1, 3 s against 0.25 s, and no
  // form against a required one. Loading it afterwards shows that the later source does not win.
  WriteFile(dir / "ads.json", R"({"network": {"failRate": 0, "loadSeconds": 3}, "consent": {"regionRequiresForm": false}})");
  Make<AdsManager>()->LoadSettings((dir / "ads.json").string());
  EXPECT_EQ(ads::AdNetwork::Get().settings().failRate, 1.0);
  EXPECT_EQ(ads::AdNetwork::Get().settings().loadLatency, 0.25);
  EXPECT_TRUE(ConsentService::Get().settings().regionRequiresForm);
  EXPECT_FALSE(ConsentService::Get().settings().formError.empty());
  EXPECT_TRUE(ConsentService::Get().settings().updateError.empty());

  // The sets cover a rate above 1, a word in place of a number, "yes" where 1 is accepted, an
  // unknown choice, an unknown flag and a flag with no value. The message has to name the flag in
  // each case.
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {"--ads-fail-rate", "1.5"}, {"--ads-latency", "soon"}, {"--consent-required", "yes"},
           {"--consent-error", "both"}, {"--ads-colour", "red"}, {"--ads-latency"}}) {
    EXPECT_FALSE(ServiceConfig::ApplyFlags(bad, &error)) << bad[0];
    EXPECT_NE(error.find(bad[0]), std::string::npos) << error;
  }
  EXPECT_EQ(ServiceConfig::Overrides().adFailRate, 1.0);  // a refused set changes nothing
}

TEST_F(SettingsTest, OnlyWebAndStoreLinksAreOpened) {
  EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
  EXPECT_TRUE(Application::OpenURL("market://details?id=org.example.game"));
  // Two of these start with a web scheme: one carries a line break and the other has nothing after
  // the scheme. Checking the scheme alone would let both through.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a.org/\nrm -rf", "http:", ""})
    EXPECT_FALSE(Application::OpenURL(bad)) << bad;
  // Only the two accepted links are recorded; refused ones leave no entry.
  EXPECT_EQ(Application::openedURLs().size(), 2u);
}

}  // namespace
