// The play scene's own advertisement features: the idle break, rewards, the rewarded unlock,
// the network notice, the update button, the settings close interstitial and the pacing guard.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameTestUtil.h"
#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/InternetConnectivity.h"
#include "game/adtriggers/GameUpdate.h"
#include "game/adtriggers/IdleStateAd.h"
#include "game/adtriggers/InternetCheck.h"
#include "game/adtriggers/RewardedButton.h"
#include "game/core/BooleanManager.h"
#include "game/hub/ToviUI.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"

using gametest::GameTest;

namespace {

// A network whose formats are ready when told and that closes an advertisement when told to.
class FakeAds final : public IAdsProvider {
 public:
  // One switch answers the rewarded, interstitial and static availability checks together. The
  // Show calls don't look at it: they count the request and return true even when it is false, so
  // a count that stays at 0 proves the caller checked first.
  bool ready = true;
  int interstitials = 0, statics = 0, rewarded = 0;
  // One slot serves all three full-screen formats, so a newer request replaces the callback of one
  // that was never closed. The other two callbacks of a request are dropped, which leaves
  // completion as the only outcome this network can report.
  AdCallback lastComplete;
  void Initialize() override {}
  bool ShowBannerAd(AdCallback, AdCallback, AdCallback) override { return false; }
  bool ShowInterstitialAd(AdCallback c, AdCallback, AdCallback) override {
    ++interstitials;
    lastComplete = std::move(c);
    return true;
  }
  bool ShowStaticInterstitialAd(AdCallback c, AdCallback, AdCallback) override {
    ++statics;
    lastComplete = std::move(c);
    return true;
  }
  bool ShowRewardedAd(AdCallback c, AdCallback, AdCallback) override {
    ++rewarded;
    lastComplete = std::move(c);
    return true;
  }
  void LoadBannerAD() override {}
  void LoadInterstitialAD() override {}
  void LoadRewardedAD() override {}
  void LoadAppOpenAD() override {}
  bool CheckRewardIsAvailable() override { return ready; }
  bool CheckInterstitialIsAvailable() override { return ready; }
  bool CheckStaticInterstitialIsAvailable() override { return ready; }
  bool CheckBannerIsAvailable() override { return false; }
  void HideBanner() override {}
  bool ShowHideBanner() override { return false; }
  void DestroyBanner() override {}
  void Close() {
    // The slot is emptied before the callback runs, so a callback that asks for another
    // advertisement can store its own without losing it. A second Close with no new request does
    // nothing.
    AdCallback c = std::move(lastComplete);
    lastComplete = nullptr;
    if (c) c("Shown");
  }
};

// Runs the real play scene with the fake network in place. An advertisement stays open until the
// test calls Close, so the state during it and after it can be checked separately.
class AdTriggersTest : public GameTest {
 protected:
  void StartWithFakeAds() {
    StartPlayScene();
    Seconds(1);  // analytics and the services are up
    ads = AdsManager::Instance.get();
    ASSERT_TRUE(ads);
    // The fake goes in front of the providers the scene set up. The list keeps its address, not a
    // copy, so TearDown has to take it out again.
    ads->_adsProviders.insert(ads->_adsProviders.begin(), &fake);
    // With no minimum interval, tests can ask for several full-screen advertisements in a row.
    ads->fullScreenAdMinInterval = 0;
    idle = IdleStateAd::Instance.get();
    ASSERT_TRUE(idle);
  }
  void TearDown() override {
    // The fake is removed while the manager still exists, before the base class destroys the
    // scene. The manager may be missing if the start of the test failed, hence the null check.
    if (AdsManager* a = AdsManager::Instance.get()) std::erase(a->_adsProviders, &fake);
    // The override is static and would otherwise outlive the test that set it.
    engine::Application::SetReachabilityOverride(std::nullopt);
    GameTest::TearDown();
  }
  // Sets the component's fields directly instead of going through the remote switches, and zeroes
  // the timer, so a test counts its seconds from this call.
  void SwitchIdleOn(int seconds) {
    idle->idleStateRcValue = true;
    idle->idleTime = seconds;
    idle->timeSinceLastAction = 0;
  }
  bool BreakShown() { return idle->adBreakPanel->activeSelf(); }
  ToviUI* Ui() { return ToviController::instance->gameObject()->GetComponent<ToviUI>(); }

  FakeAds fake;
  // Both pointers are borrowed from the scene's components. After RestartPlayScene, `idle` has to
  // be fetched again.
  AdsManager* ads = nullptr;
  IdleStateAd* idle = nullptr;
};

TEST_F(AdTriggersTest, IdleBreakCountsDownThenShowsTheAdvertisement) {
  StartWithFakeAds();
  SwitchIdleOn(20);
  // At 60 frames a second this is 1194 frames, just short of the 1200 that make 20 s. The 9 frames
  // that follow reach 1203, so the break has opened but its counter still shows 3.
  Seconds(19.9);
  EXPECT_FALSE(BreakShown());
  Seconds(0.15);
  ASSERT_TRUE(BreakShown());
  EXPECT_EQ(idle->counterText->text, "3");
  EXPECT_EQ(ToviController::currentGameState, GameState::GamePause);
  Seconds(1);
  EXPECT_EQ(idle->counterText->text, "2");
  Seconds(1);
  EXPECT_EQ(idle->counterText->text, "1");
  EXPECT_EQ(fake.statics, 0);
  Seconds(1);
  EXPECT_EQ(fake.statics, 1);
  EXPECT_TRUE(BreakShown());  // until the advertisement closes

  // Taking the sequence number before Close limits the log search to what the closing itself
  // writes.
  const uint64_t since = engine::Log::lastSeq();
  fake.Close();
  EXPECT_TRUE(engine::Log::Contains("Firebase Event Triggered : Interstitial_Ad_Show_IdleState", since));
  EXPECT_FALSE(BreakShown());
  EXPECT_EQ(ToviController::currentGameState, GameState::GameRun);
  EXPECT_EQ(idle->counterText->text, "");
  // A second break needs new input first.
  Seconds(30);
  // 30 s is well past the 20 s limit, so only the lack of input since the last break can be
  // holding the next one back.
  EXPECT_EQ(fake.statics, 1);
  engine::Input::Feed(engine::InputEvent::KeyEvent(true, engine::Key::W));
  Frames(1);
  engine::Input::Feed(engine::InputEvent::KeyEvent(false, engine::Key::W));
  Seconds(20.5);
  EXPECT_TRUE(BreakShown());
}

// On a desktop the mouse is the finger: a click (down and up between two frames), a held press
// and a drag each count as a touch, so a player clicking or dragging to look is never idle.
TEST_F(AdTriggersTest, AMousePressOrDragResetsTheIdleTime) {
  // Each case uses 4 s of a 5 s limit before acting. If the mouse did not count, the break would
  // open during the next 4 s.
  StartWithFakeAds();
  using engine::InputEvent;
  using T = InputEvent::Type;
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"click",
       [] {
         // Both events are queued before a single frame runs, so by the time the frame looks, the
         // button is already up again. Checking only whether it is held would miss the click.
         engine::Input::Feed(InputEvent::Pointer(T::PointerDown, InputEvent::kMouse, {900, 500}));
         engine::Input::Feed(InputEvent::Pointer(T::PointerUp, InputEvent::kMouse, {900, 500}));
       }},
      {"press held",
       [this] {
         engine::Input::Feed(InputEvent::Pointer(T::PointerDown, InputEvent::kMouse, {900, 500}));
         Seconds(2);
         engine::Input::Feed(InputEvent::Pointer(T::PointerUp, InputEvent::kMouse, {900, 500}));
       }},
      {"drag",
       [this] {
         engine::Input::Feed(InputEvent::Pointer(T::PointerDown, InputEvent::kMouse, {1400, 500}));
         // Thirty moves of 10 pixels, one a frame, take the pointer from 1400 to 1700 in half a
         // second.
         for (int i = 1; i <= 30; ++i) {
           engine::Input::Feed(InputEvent::Pointer(T::PointerMove, InputEvent::kMouse, {1400.f + 10.f * i, 500}));
           Frames(1);
         }
         engine::Input::Feed(InputEvent::Pointer(T::PointerUp, InputEvent::kMouse, {1700, 500}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwitchIdleOn(5);
    Seconds(4);
    c.act();
    Frames(1);
    EXPECT_LT(idle->timeSinceLastAction, 0.1f);
    Seconds(4);  // 8 s since the switch, 4 since the mouse
    EXPECT_FALSE(BreakShown());
    // About 5.5 s after the mouse was released, past the 5 s limit: the input restarted the timer
    // and did not switch the break off.
    Seconds(1.5);
    EXPECT_TRUE(BreakShown());
    fake.ready = true;
    // Runs out the 3 s countdown and closes the advertisement, so the next case starts with no
    // break on screen.
    Seconds(3.1);
    fake.Close();
    Frames(1);
    ASSERT_FALSE(BreakShown());
  }
}

TEST_F(AdTriggersTest, IdleBreakNeedsItsSwitchAndAnAdvertisement) {
  StartWithFakeAds();
  // Taken from the remote switches at the start of the scene.
  MyRemoteConfigManager::Instance->idleStateValue = true;
  MyRemoteConfigManager::Instance->idleStateTimeValue = 45;
  // The values are set on the manager first and the scene is then restarted, because the idle
  // component reads them when its scene starts.
  RestartPlayScene();
  idle = IdleStateAd::Instance.get();
  EXPECT_TRUE(idle->idleStateRcValue);
  EXPECT_EQ(idle->idleTime, 45);

  idle->idleStateRcValue = false;
  // Longer than the 45 s limit, so it is the switch that prevents the break.
  Seconds(60);
  EXPECT_FALSE(BreakShown());

  SwitchIdleOn(5);
  fake.ready = false;
  Seconds(8);
  EXPECT_FALSE(BreakShown());  // checked again every frame
  fake.ready = true;
  // A single frame is enough: the idle time already passed its limit while no advertisement was
  // ready, and waiting for one did not reset it.
  Frames(1);
  ASSERT_TRUE(BreakShown());
  // The advertisement went away during the countdown: the break ends rather than pausing for good.
  fake.ready = false;
  Seconds(3.1);
  EXPECT_EQ(fake.statics, 0);
  EXPECT_FALSE(BreakShown());
  EXPECT_EQ(ToviController::currentGameState, GameState::GameRun);
}

// The reward is paid from the completion callback, so the balance must not change between the
// request and Close. Cash goes from 150 to 180, and energy from 95 to 115, which shows that it is
// not capped at 100.
TEST_F(AdTriggersTest, RewardsPayOnlyOnCompletion) {
  StartWithFakeAds();
  Store().SetFloat("CashValue", 150.f);
  Store().SetInt("EnergyValue", 95);
  Ui()->GetCashThroughAd();
  EXPECT_EQ(fake.rewarded, 1);
  EXPECT_EQ(Store().GetFloat("CashValue"), 150.f);
  fake.Close();
  EXPECT_EQ(Store().GetFloat("CashValue"), 180.f);
  EXPECT_EQ(Ui()->CashText->text, "180.00");

  Ui()->GetEnergyThroughAd();
  fake.Close();
  EXPECT_EQ(Store().GetInt("EnergyValue"), 115);
  EXPECT_EQ(Ui()->Energy->text, "115");
  // The energy reward leaves cash alone, so the first callback was not run a second time.
  EXPECT_EQ(Store().GetFloat("CashValue"), 180.f);
}

TEST_F(AdTriggersTest, RewardedUnlockHidesItselfForGood) {
  StartWithFakeAds();
  auto make = [&](const char* key) {
    engine::GameObject* g = engine::CreateUiObject(key, ToviController::instance->gameObject()->transform());
    // The object is inactive while it is built, so the key is in place before the component is
    // first activated and looks it up.
    g->SetActive(false);
    g->AddComponent<engine::Button>();
    g->AddComponent<RewardedButton>()->prefName = key;
    return g;
  };
  Store().SetInt("UnlockDone", 1);
  engine::GameObject* done = make("UnlockDone");
  done->SetActive(true);
  // With the key already stored as 1, the button hides itself during SetActive, before any frame
  // runs.
  EXPECT_FALSE(done->activeSelf());
  EXPECT_EQ(fake.rewarded, 0);

  engine::GameObject* open = make("UnlockOpen");
  open->SetActive(true);
  open->SetActive(false);
  open->SetActive(true);  // shown twice: still one request a press
  open->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(fake.rewarded, 1);
  EXPECT_TRUE(open->activeSelf());
  fake.Close();
  EXPECT_EQ(Store().GetInt("UnlockOpen"), 1);
  EXPECT_FALSE(open->activeSelf());
}

TEST_F(AdTriggersTest, NetworkNoticeFollowsReachability) {
  StartWithFakeAds();
  auto* check = engine::GameObject::FindObjectOfType<InternetCheck>();
  ASSERT_TRUE(check && check->panel);
  // The override replaces the machine's real network state, and the panel has to follow it within
  // one frame in both directions.
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  Frames(1);
  EXPECT_TRUE(check->panel->activeSelf());
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Frames(1);
  EXPECT_FALSE(check->panel->activeSelf());
}

// The notice stays only while advertising needs the network and the network is unreachable. Each
// of the two later steps removes one of those conditions and expects it to hide.
TEST_F(AdTriggersTest, TheAdvertisingNoticeHidesWhenItIsNotNeeded) {
  StartWithFakeAds();
  engine::GameObject* notice = engine::CreateUiObject("Notice", ToviController::instance->gameObject()->transform());
  notice->AddComponent<InternetConnectivity>();
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  ads->internetConnectivityState = true;
  notice->SetActive(true);
  Frames(2);
  EXPECT_TRUE(notice->activeSelf());  // needed and offline: it stays
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  Frames(1);
  EXPECT_FALSE(notice->activeSelf());
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  ads->internetConnectivityState = false;
  notice->SetActive(true);
  Frames(1);
  EXPECT_FALSE(notice->activeSelf());  // advertising does not need the network
}

TEST_F(AdTriggersTest, UpdateButtonOpensTheStorePage) {
  StartWithFakeAds();
  auto* update = engine::GameObject::FindObjectOfType<GameUpdate>(true);
  ASSERT_TRUE(update);
  update->OnUpdateButtonPressed();
  ASSERT_FALSE(engine::Application::openedURLs().empty());
  EXPECT_EQ(engine::Application::openedURLs().back(), "market://details?id=com.tovimart.game");
}

TEST_F(AdTriggersTest, SettingsCloseInterstitialFollowsItsSwitch) {
  StartWithFakeAds();
  MyRemoteConfigManager::Instance->SettingCloseBtnValue = false;
  Ui()->WatchInterstitialAd();
  EXPECT_EQ(fake.interstitials, 0);
  MyRemoteConfigManager::Instance->SettingCloseBtnValue = true;
  const uint64_t since = engine::Log::lastSeq();
  Ui()->WatchInterstitialAd();
  EXPECT_EQ(fake.interstitials, 1);
  fake.Close();
  EXPECT_TRUE(engine::Log::Contains("Firebase Event Triggered : Interstitial_Show_SettingCloseBtn", since));
}

// Each activity is tried with the guard off and then on, so the flag alone is shown not to block
// anything. The count of 1 from the first request must not grow after the second.
TEST_F(AdTriggersTest, PacingGuardHoldsFullScreenAdsWhileThePlayerIsBusy) {
  StartWithFakeAds();
  auto* flags = engine::GameObject::FindObjectOfType<BooleanManager>(true);
  struct Case {
    bool BooleanManager::*flag;
    const char* activity;
  } cases[] = {{&BooleanManager::IsBusyWithItems, "scanning"},
               {&BooleanManager::IsCheckingMethode, "paying"},
               {&BooleanManager::IsMovingObject, "moving furniture"}};
  for (const Case& c : cases) {
    flags->*c.flag = true;
    ads->holdFullScreenWhileBusy = false;
    ads->ShowInterstitial(nullptr, nullptr, nullptr, "Test");
    EXPECT_EQ(fake.interstitials, 1) << c.activity;  // off: shown as before
    ads->holdFullScreenWhileBusy = true;
    const uint64_t since = engine::Log::lastSeq();
    ads->ShowInterstitial(nullptr, nullptr, nullptr, "Test");
    ads->ShowStaticInterstitial(nullptr, nullptr, nullptr, "Test");
    EXPECT_EQ(fake.interstitials, 1) << c.activity;
    EXPECT_EQ(fake.statics, 0) << c.activity;
    EXPECT_TRUE(engine::Log::Contains(std::string("held back while the player is ") + c.activity, since));
    ads->ShowRewardAd(nullptr, nullptr, nullptr, "Test");  // chosen by the player: never held back
    EXPECT_EQ(fake.rewarded, 1) << c.activity;
    // Cleared before the next case, so that the logged reason can only come from that case's own
    // flag.
    flags->*c.flag = false;
    // Assigning a new value resets the counters and drops the pending callback, while the object
    // keeps the address the manager holds.
    fake = FakeAds();
  }
  // No idle break while the guard would hold its advertisement back.
  ads->holdFullScreenWhileBusy = true;
  flags->IsMovingObject = true;
  SwitchIdleOn(2);
  // Twice the 2 s limit. The idle time keeps counting behind the guard, so the break opens one
  // frame after the flag is cleared.
  Seconds(4);
  EXPECT_FALSE(BreakShown());
  flags->IsMovingObject = false;
  Frames(1);
  EXPECT_TRUE(BreakShown());
}

}  // namespace
