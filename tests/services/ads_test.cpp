#include "ServicesFixture.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ConsentService.h"
#include "engine/services/RemoteConfigClient.h"
#include "game/ads/AdMobAdsProvider.h"
#include "game/ads/AdsManager.h"
#include "game/remoteconfig/RemoteConfigManager.h"

using namespace engine;
using engine::ads::AdFormat;
using engine::ads::AdNetwork;
using svctest::ServicesTest;
namespace fs = std::filesystem;

namespace {

// The value 1 selects Admob for a format, and a format left out of the payload ends up as None.
const char* kAllFormats = R"({"banner": 1, "interstitial": 1, "reward": 1, "appOpen": 1})";
// Leaving out appOpen keeps the launch ad from covering the screen, which would block the other
// formats under test.
const char* kNoAppOpen = R"({"banner": 1, "interstitial": 1, "reward": 1})";

class AdsTest : public ServicesTest {
 protected:
  // The object stays inactive while its fields are filled in, so the manager first becomes active
  // with its final settings. The tune callback runs last before activation and can therefore
  // override any default set here, as the 30 s interval test does.
  AdsManager* Make(const std::function<void(AdsManager&)>& tune = nullptr) {
    auto* g = GameObject::Create("AdsManager");
    g->SetActive(false);
    auto* m = g->AddComponent<AdsManager>();
    m->accountName = AdsManager::Account::GooglePlay;
    m->admobAdPlacement = AdsManager::AdmobAdPlacements::AllPlacements;
    m->admobBannerID = "banner-0";
    m->admobRectBannerID = "rect-0";
    m->admobInterstitialID = {"inter-0"};
    m->admobStaticInterstitialID = {"static-0"};
    m->admobRewardedID = {"reward-0"};
    m->admobAppOpenID = {"open-0", "open-1", "open-2"};
    // With no minimum interval, one full-screen ad can follow another at once; tests of the
    // interval set their own value through tune.
    m->fullScreenAdMinInterval = 0;
    AdNetworkSettings net;
    net.initLatency = 0.1;
    net.loadLatency = 0.5;
    net.fullScreenSeconds = 3;
    // Several tests count on these 5 seconds: closing after 4 s must not pay, while 1 + 4.2 s on
    // screen must.
    net.rewardedSeconds = 5;
    AdNetwork::Get().Configure(net);
    ConsentSettings consent;
    consent.latency = 0.1;
    ConsentService::Get().Configure(consent);
    panel = GameObject::Create("NoRewardTemplate", g->transform());
    panel->SetActive(false);
    m->noRewardAdPanel = panel;
    if (tune) tune(*m);
    g->SetActive(true);
    return m;
  }
  // Remote values arrive the way the remote configuration hands them over.
  void Announce(const std::string& payload, bool asUpdate = false) {
    // Fetches and activates the payload through the real client, then raises the loaded or updated
    // event by hand, because the manager listens for the event and not for the fetch. A failed
    // ASSERT in here ends only this helper, so the calling test carries on.
    auto& c = RemoteConfigClient::DefaultInstance();
    WriteFile(dir / "remote.json", payload);
    c.SetSource((dir / "remote.json").string());
    bool done = false;
    c.FetchAsync(0, [&](const FetchTask&) { c.ActivateAsync([&](bool) { done = true; }); });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    if (asUpdate)
      RemoteConfigManager::FirebaseRemoteConfigUpdatedEvent.Invoke(&c);
    else
      RemoteConfigManager::FirebaseRemoteConfigLoadedEvent.Invoke(&c);
  }
  AdsManager& M() { return *AdsManager::Instance; }
  // Null until advertising has started, which the consent tests use as proof that nothing began
  // early.
  AdMobAdsProvider* Provider() { return M().GetComponent<AdMobAdsProvider>(); }
  AdNetwork& Net() { return AdNetwork::Get(); }
  // Start times of the loads for one unit, in the order the network recorded them, so neighbouring
  // entries give the retry delay.
  std::vector<double> LoadTimes(const std::string& unit) {
    std::vector<double> t;
    for (auto& l : Net().loads())
      if (l.adUnitId == unit) t.push_back(l.at);
    return t;
  }
  std::vector<std::string> LoadedUnits(AdFormat f) {
    std::vector<std::string> u;
    for (auto& l : Net().loads())
      if (l.format == f) u.push_back(l.adUnitId);
    return u;
  }
  // Real seconds until `done` holds, stepping frames; -1 if it never does within `limit`.
  double SecondsUntil(const std::function<bool()>& done, double limit) {
    const double start = Time::unscaledTime;
    while (Time::unscaledTime - start < limit) {
      // The condition is tested before a frame is stepped, so one that already holds gives 0 and
      // stays distinct from the -1 of a timeout.
      if (done()) return Time::unscaledTime - start;
      scene->Frame(1.0 / 60);
    }
    return -1;
  }
  bool Showing(AdFormat f) { return Net().showing() && Net().showing()->format == f; }

  GameObject* panel = nullptr;
};

// Every load fails, so the gaps between recorded loads are the retry delays themselves.
// Full-screen formats double from 2 s and stay at 16 s; the banner doubles from 5 s and stays at
// 60 s.
TEST_F(AdsTest, FailedLoadsAreRetriedWithGrowingDelays) {
  Make();
  Net().settings().failRate = 1;
  // A failure without latency keeps the load time out of the measured gaps.
  Net().settings().loadLatency = 0;
  Announce(kAllFormats);
  Step(1);
  M().ShowBanner();  // the banner loads on its first show
  // The banner's delays add up to 5 + 10 + 20 + 40 + 60 + 60 = 195 s, so 240 s leaves room for all
  // of them.
  Step(240);
  struct Case {
    const char* unit;
    std::vector<double> delays;
  };
  const Case cases[] = {
      {"inter-0", {2, 4, 8, 16, 16}},     {"static-0", {2, 4, 8, 16, 16}},
      {"reward-0", {2, 4, 8, 16, 16}},    {"open-0", {2, 4, 8, 16, 16}},
      {"banner-0", {5, 10, 20, 40, 60, 60}},
  };
  for (const Case& c : cases) {
    const auto t = LoadTimes(c.unit);
    // Checking n delays takes n + 1 loads; this also keeps t[i + 1] below within range.
    ASSERT_GT(t.size(), c.delays.size()) << c.unit;
    for (std::size_t i = 0; i < c.delays.size(); ++i) EXPECT_NEAR(t[i + 1] - t[i], c.delays[i], 0.05) << c.unit << " #" << i;
  }
  EXPECT_TRUE(Logged("Interstitial ad loading after : 3"));
  EXPECT_TRUE(Logged("Rewarded ad loading after : 8"));
  EXPECT_TRUE(Logged("Banner view loading after : 40 seconds"));
}

TEST_F(AdsTest, ASuccessfulLoadResetsTheRetryDelay) {
  Make();
  Net().settings().failRate = 1;
  Net().settings().loadLatency = 0;
  Announce(kNoAppOpen);
  // With the first load at time t inside the first second, failures fall at t, t + 2 and t + 6.
  // The fourth load is due at t + 14, after these 8 s, so it meets the lowered fail rate and
  // succeeds.
  Step(1 + 2 + 4 + 1);  // three failures
  Net().settings().failRate = 0;
  ASSERT_TRUE(StepUntil([&] { return M().CheckInterstitialIsAvailable(); }));
  EXPECT_EQ(Provider()->_interstitialRetryAttempt, 0);

  // Loads fail again from here, but the interstitial already loaded can still be shown.
  Net().settings().failRate = 1;
  std::string result;
  M().ShowInterstitial([&](const std::string& s) { result = s; });
  Step(0.5);
  Net().CloseShownAd();
  EXPECT_EQ(result, "Interstitial Shown");
  // Counted right after the close, before the delayed reload, so the reload is the first new
  // entry.
  const std::size_t before = LoadTimes("inter-0").size();
  Step(1.5 + 2.2);  // the reload 1 s after the close fails, its retry follows 2 s later
  const auto t = LoadTimes("inter-0");
  // In 3.7 s the reload at 1 s and its retry at 3 s fit, and the next retry at 7 s does not. Had
  // the attempt count survived the success, the retry would wait 16 s and only one load would be
  // added.
  ASSERT_EQ(t.size(), before + 2);
  EXPECT_NEAR(t.back() - t[t.size() - 2], 2, 0.05);
}

TEST_F(AdsTest, ShowBannerAtTopReplacesTheBannerAtTheBottom) {
  Make();
  Announce(kNoAppOpen);
  Step(1);
  M().ShowBanner();
  ASSERT_TRUE(StepUntil([&] { return Net().BannersOnScreen().size() == 1; }));
  EXPECT_EQ(Net().BannersOnScreen()[0]->position(), ads::AdPosition::Bottom);
  M().ShowBannerAtTop();
  EXPECT_TRUE(Logged("Destroy Banner"));
  // No frame has been stepped since the call, so the old banner must go at once rather than when
  // its replacement finishes loading.
  EXPECT_TRUE(Net().BannersOnScreen().empty());
  ASSERT_TRUE(StepUntil([&] { return Net().BannersOnScreen().size() == 1; }));
  EXPECT_EQ(Net().BannersOnScreen()[0]->position(), ads::AdPosition::Top);
  EXPECT_EQ(M().bannerPlacement, AdsManager::BannerPlacement::Top);
}

TEST_F(AdsTest, AStaticInterstitialThatIsNotLoadedStartsNoLoad) {
  Make();
  Net().settings().failRate = 1;
  Announce(kNoAppOpen);
  Step(2);  // first loads failed, retries pending
  // No frame is stepped between these counts and the checks below, so any extra load comes from
  // the Show calls and not from a pending retry. The two formats differ: a failed interstitial
  // show asks for a load, a static one does not.
  const auto statics = LoadTimes("static-0").size(), inters = LoadTimes("inter-0").size();
  EXPECT_FALSE(Provider()->ShowStaticInterstitialAd(nullptr, nullptr, nullptr));
  EXPECT_FALSE(Provider()->ShowInterstitialAd(nullptr, nullptr, nullptr));
  EXPECT_EQ(LoadTimes("static-0").size(), statics);
  EXPECT_EQ(LoadTimes("inter-0").size(), inters + 1);
}

TEST_F(AdsTest, TheLaunchAppOpenAdShowsAtOnceLaterOnesOnFocusWithRotatingIds) {
  Make();
  Announce(R"({"appOpen": 1, "reward": 1})");
  ASSERT_TRUE(StepUntil([&] { return Showing(AdFormat::AppOpen); }));
  EXPECT_EQ(Net().showing()->adUnitId, "open-0");
  // Nothing else is offered while it covers the screen.
  ASSERT_TRUE(StepUntil([&] { return Provider()->CheckRewardIsAvailable(); }));
  // The provider has a rewarded ad ready, so the refusal comes from the manager, because the
  // app-open ad is on screen.
  EXPECT_FALSE(M().CheckRewardIsAvailable());
  M().ShowRewardAd();
  Step(0.1);
  EXPECT_TRUE(Showing(AdFormat::AppOpen));
  EXPECT_FALSE(M().isReadyToShowAppOpen);
  // Each round closes the current ad and regains focus twice. The first time comes too soon and
  // must show nothing; after 2 s the check is back on, yet the ad still waits for the second
  // focus.
  for (const char* next : {"open-1", "open-2", "open-0"}) {
    Net().CloseShownAd();
    // Right after a full-screen ad the app-open check is off.
    Application::SetFocus(false);
    Application::SetFocus(true);
    Step(0.1);
    EXPECT_FALSE(Net().showing()) << next;
    Step(2);
    EXPECT_FALSE(Net().showing()) << "only a regained focus shows " << next;
    Application::SetFocus(false);
    Application::SetFocus(true);
    Step(0.1);
    ASSERT_TRUE(Showing(AdFormat::AppOpen)) << next;
    EXPECT_EQ(Net().showing()->adUnitId, next);
  }
  // Three ids give four loads with the last wrapping round to open-0, and no fifth load has begun
  // while the fourth ad is on screen.
  EXPECT_EQ(LoadedUnits(AdFormat::AppOpen), (std::vector<std::string>{"open-0", "open-1", "open-2", "open-0"}));
}

// Make still fills in ids such as inter-0, so a request for one of them would show that the switch
// to test units missed a format.
TEST_F(AdsTest, TestAdsUseThePublicTestUnitsWithoutAnySettings) {
  Make([](AdsManager& m) { m.enableAdmobTestAds = true; });
  Announce(kAllFormats);
  Step(1);
  M().ShowBanner();
  Step(1);
  EXPECT_TRUE(Logged("<color=red> Test Ads Enabled for Admob</color>"));
  const struct {
    AdFormat format;
    const char* unit;
  } cases[] = {
      {AdFormat::Interstitial, "ca-app-pub-3940256099942544/1033173712"},
      {AdFormat::Rewarded, "ca-app-pub-3940256099942544/5224354917"},
      {AdFormat::AppOpen, "ca-app-pub-3940256099942544/9257395921"},
      {AdFormat::Banner, "ca-app-pub-3940256099942544/6300978111"},
  };
  for (const auto& c : cases) {
    const auto units = LoadedUnits(c.format);
    ASSERT_FALSE(units.empty()) << c.unit;
    // Checks every recorded load of the format, since one request with a configured id is already
    // a failure.
    for (const std::string& u : units) EXPECT_EQ(u, c.unit);
  }
}

TEST_F(AdsTest, ARewardedAdPaysOnlyWhenItsTimerRanOut) {
  Make();
  Announce(kNoAppOpen);
  ASSERT_TRUE(StepUntil([&] { return M().CheckRewardIsAvailable(); }));
  int paid = 0;
  M().ShowRewardAd([&](const std::string& s) {
    EXPECT_EQ(s, "Rewarded Completed");
    ++paid;
  });
  ASSERT_TRUE(Showing(AdFormat::Rewarded));
  Step(4);
  Net().CloseShownAd();
  // Brings the time since the show to 5.5 s, past the 5 s countdown, so a timer that kept running
  // after the early close would be caught paying.
  Step(1.5);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(M().isReadyToShowAppOpen);  // an early close gives the app-open check back too

  ASSERT_TRUE(StepUntil([&] { return M().CheckRewardIsAvailable(); }));
  M().ShowRewardAd([&](const std::string&) { ++paid; });
  Step(1);
  // A fresh load asked for meanwhile (the ad on screen can no longer be shown) leaves it running.
  Provider()->LoadRewardedAD();
  ASSERT_TRUE(Showing(AdFormat::Rewarded));
  Step(4.2);
  EXPECT_EQ(paid, 1);  // paid as the countdown ends, before the close
  Net().CloseShownAd();
  Step(3);
  // Neither the close nor the seconds after it may pay a second time.
  EXPECT_EQ(paid, 1);
}

// Announce is left out on purpose, so there is no provider: show calls must stay silent towards
// their callbacks, and only the rewarded one answers the player, with a panel that is gone after
// 1.6 s.
TEST_F(AdsTest, BeforeAdvertisingStartsNothingIsShownAndRewardedShowsThePanel) {
  Make();
  Step(1);
  EXPECT_FALSE(M().CheckInterstitialIsAvailable());
  EXPECT_FALSE(M().CheckStaticInterstitialIsAvailable());
  EXPECT_FALSE(M().CheckRewardIsAvailable());
  bool called = false;
  auto mark = [&](const std::string&) { called = true; };
  M().ShowInterstitial(mark, mark, mark);
  M().ShowStaticInterstitial(mark, mark, mark);
  M().ShowRewardAd(mark, mark, mark);
  EXPECT_TRUE(GameObject::Find("AdsManager/NoRewardAdPanel"));
  Step(1.6);
  EXPECT_FALSE(GameObject::Find("AdsManager/NoRewardAdPanel"));
  EXPECT_FALSE(called);
  EXPECT_TRUE(Net().loads().empty());

  M().accountName = AdsManager::Account::None;
  // Moves the start of the log search, so the counts below cover only what happens without an
  // account.
  logStart = Log::lastSeq();
  EXPECT_FALSE(M().CheckInterstitialIsAvailable());
  EXPECT_EQ(CountLogged("No Account Selected!"), 0);
  M().ShowRewardAd();
  M().ShowBanner();
  M().OnConsentUser(1, 20);
  // One message each from the rewarded, banner and consent calls; the availability check before
  // them must add none, as it may be asked often.
  EXPECT_EQ(CountLogged("No Account Selected!"), 3);
  // Without an account the consent answer is dropped, not stored.
  EXPECT_EQ(PreferenceStore::Instance().GetInt(AdsManager::kConsentPref, 0), 0);
}

TEST_F(AdsTest, RemoteValuesChooseTheNetworksAndUpdatesDoNotRestartAdvertising) {
  Make();
  // Set beforehand so the test can tell that an invalid 7 leaves the old choice alone instead of
  // clearing it.
  M().rewardedNetworkType = AdsManager::NetworkType::Admob;
  Announce(R"({"interstitial": 1, "reward": 7, "adaptiveBanner": true})");
  EXPECT_EQ(M().interstitialNetworkType, AdsManager::NetworkType::Admob);
  EXPECT_EQ(M().rewardedNetworkType, AdsManager::NetworkType::Admob);  // 7 is not a network
  EXPECT_EQ(M().bannerNetworkType, AdsManager::NetworkType::None);
  EXPECT_EQ(M().bannerType, AdsManager::BannerType::Adaptive);
  Step(1);
  ASSERT_NE(Provider(), nullptr);

  Announce(R"({"interstitial": 0, "internetConnectivity": true})", /*asUpdate=*/true);
  Step(5);
  EXPECT_EQ(M().interstitialNetworkType, AdsManager::NetworkType::None);
  // The update has no adaptiveBanner key, and a missing switch counts as off, so the earlier
  // Adaptive is undone.
  EXPECT_EQ(M().bannerType, AdsManager::BannerType::Banner);
  EXPECT_TRUE(M().internetConnectivityState);
  // Five seconds after the update there is still a single provider: new values are taken over, but
  // advertising is not started again.
  EXPECT_EQ(M().gameObject()->GetComponents<AdMobAdsProvider>().size(), 1u);
  EXPECT_EQ(M()._adsProviders.size(), 1u);
}

TEST_F(AdsTest, TheConsentDialogGatesProvidersUntilAcceptedOnce) {
  auto withDialog = [&](AdsManager& m) {
    m.userConsent = AdsManager::UserConsent::ShowConsent;
    auto* dialog = GameObject::Create("DialogTemplate", m.transform());
    dialog->SetActive(false);
    m.consentDialogue = dialog;
  };
  Make(withDialog);
  Announce(kAllFormats);
  Announce(kAllFormats);  // a retry's announcement must not stack a second dialog
  Step(10);
  EXPECT_NE(M().consentDialogueInstance(), nullptr);
  EXPECT_EQ(M().transform()->childCount(), 3);  // two templates and one dialog
  EXPECT_EQ(Provider(), nullptr);
  EXPECT_TRUE(Net().loads().empty());

  M().OnConsentUser(1, 18);
  EXPECT_EQ(PreferenceStore::Instance().GetInt(AdsManager::kConsentPref, 0), 1);
  EXPECT_EQ(M().GetUserCurrentAge(), 18);
  // No frame was stepped, so accepting must create the provider within the call itself.
  ASSERT_NE(Provider(), nullptr);
  ASSERT_TRUE(StepUntil([&] { return !Net().loads().empty(); }));

  // The stored consent outlives the run, so the second manager skips the dialog and starts its
  // provider straight from the announcement.
  NextRun();
  Make(withDialog);
  Announce(kAllFormats);
  EXPECT_EQ(M().consentDialogueInstance(), nullptr);
  EXPECT_NE(Provider(), nullptr);
}

TEST_F(AdsTest, TheSdkConsentRoutes) {
  struct Case {
    const char* name;
    bool regionRequiresForm;
    const char* updateError;
    const char* formError;
    int answer;           // -1 no form expected, 0 refuse, 1 consent
    double startsAfter;   // seconds from the announcement to the SDK start; < 0 never
  };
  // A route without errors takes 0.2 s, two steps of 0.1 s latency. A failure adds 3 s before
  // advertising starts anyway: 0.1 + 3 for the update, 0.2 + 3 for the form. Only a refusal keeps
  // the SDK from starting.
  const Case cases[] = {
      {"no form needed", false, "", "", -1, 0.2},
      {"update fails", false, "offline", "", -1, 3.1},
      {"form fails", true, "", "no form", -1, 3.2},
      {"form accepted", true, "", "", 1, 0.0},
      {"form refused", true, "", "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextRun();
    ConsentService::Get().Reset();  // each route starts from a device that never answered
    Make();
    ConsentSettings s;
    s.latency = 0.1;
    s.regionRequiresForm = c.regionRequiresForm;
    s.updateError = c.updateError;
    s.formError = c.formError;
    // Has to follow Make, which configures the consent service with its own defaults.
    ConsentService::Get().Configure(s);
    Announce(kNoAppOpen);
    if (c.answer >= 0) {
      ASSERT_TRUE(StepUntil([&] { return ConsentService::Get().formShowing(); }));
      ConsentService::Get().AnswerForm(c.answer == 1);
    }
    // Timing begins here, after any form has been answered, which is why the accepted route
    // expects 0. The limit of 6 s lies well beyond the slowest route at 3.2 s.
    const double t = SecondsUntil([&] { return Logged("Admob: initializing the SDK..."); }, 6);
    if (c.startsAfter < 0) {
      EXPECT_LT(t, 0);
      EXPECT_TRUE(Net().loads().empty());
    } else {
      EXPECT_NEAR(t, c.startsAfter, 0.15);
    }
    if (*c.updateError) {
      EXPECT_TRUE(Logged(std::string("Error from OnConsentInfoUpdated Method start : ") + c.updateError));
    }
    if (*c.formError) {
      EXPECT_TRUE(Logged(std::string("Error From Load and Show Form Method: ") + c.formError));
    }
  }
}

TEST(AdsDefaults, NoMinimumIntervalBetweenFullScreenAdsUnlessTheSettingsAskForOne) {
  // Reads a bare manager, because Make sets the interval to 0 itself and would hide a changed
  // default.
  EXPECT_EQ(AdsManager().fullScreenAdMinInterval, 0.f);
}

TEST_F(AdsTest, InterstitialsKeepTheirDistanceButRewardedAdsAreNeverHeldBack) {
  Make([](AdsManager& m) { m.fullScreenAdMinInterval = 30; });
  Announce(kNoAppOpen);
  ASSERT_TRUE(StepUntil([&] { return M().CheckInterstitialIsAvailable() && M().CheckRewardIsAvailable(); }));
  int shown = 0;
  M().ShowInterstitial([&](const std::string&) { ++shown; });
  Step(1);
  Net().CloseShownAd();
  Step(5);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Provider()->CheckInterstitialIsAvailable());  // loaded again
  EXPECT_FALSE(M().CheckInterstitialIsAvailable());          // but held back
  M().ShowInterstitial([&](const std::string&) { ++shown; }, nullptr, nullptr, "shop closed");
  EXPECT_FALSE(Net().showing());
  // 1 s on screen plus 5 s after the close gives 6.0, so the interval counts from the show, not
  // from the close.
  EXPECT_TRUE(Logged("Ads: interstitial 'shop closed' held back: 6.0 s since the last full-screen ad")) << "the suppressed placement is logged";
  M().ShowRewardAd();
  EXPECT_TRUE(Showing(AdFormat::Rewarded));
  Net().CloseShownAd();
  // 29 s after the rewarded ad is just short of the 30 s interval; the 2 s that follow carry it
  // over.
  Step(29);
  EXPECT_FALSE(M().CheckInterstitialIsAvailable());  // the rewarded ad restarted the interval
  Step(2);
  EXPECT_TRUE(M().CheckInterstitialIsAvailable());
}

TEST_F(AdsTest, TheSplashSwitchHappensOnceWhicheverComesFirst) {
  struct Case {
    const char* name;
    double closeLaunchAdAt;  // seconds after the start
    double switchedAt;
  };
  // Closing the launch ad at 4 s beats the 9 s timer, while closing it at 12 s comes after the
  // timer has already switched.
  const Case cases[] = {{"launch ad closed early", 4, 4}, {"timer first", 12, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextRun();
    int loadsOfNext = 0;
    scene->RegisterScene(0, "Splash", [](Scene&) {});
    scene->RegisterScene(1, "Next", [&](Scene&) { ++loadsOfNext; });
    Make([](AdsManager& m) {
      m.splashSceneSwitch = AdsManager::SplashSceneSwitcher::Enable;
      m.splashSceneSwitchTime = 9;
    });
    Announce(kAllFormats);
    ASSERT_TRUE(StepUntil([&] { return Showing(AdFormat::AppOpen); }));
    double switched = -1;
    // Running on to 20 s lets the later trigger happen too, at 9 s in one case and 12 s in the
    // other, so a second switch would show in the counts.
    while (Time::unscaledTime < 20) {
      if (Time::unscaledTime >= c.closeLaunchAdAt && Showing(AdFormat::AppOpen)) Net().CloseShownAd();
      scene->Frame(1.0 / 60);
      if (switched < 0 && loadsOfNext > 0) switched = Time::unscaledTime;
    }
    EXPECT_NEAR(switched, c.switchedAt, 0.1);
    EXPECT_EQ(loadsOfNext, 1);
    EXPECT_EQ(CountLogged("Next Scene Loaded..."), 1);
    EXPECT_EQ(scene->activeSceneIndex(), 1);
  }
}

}  // namespace
