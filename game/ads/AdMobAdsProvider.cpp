/*
 * Loads, shows and reloads AdMob interstitial, rewarded, app-open and banner ads according to the
 * settings held by AdsManager. Initialize asks for consent, then the SDK is started, and its
 * completion loads the formats of the chosen placement. Failed loads, except the rectangle
 * banner's, are scheduled again by method name through Invoke, and OnInvoke turns the name back
 * into a call. Showing a full-screen ad clears isReadyToShowAppOpen on the manager;
 * EnableAppOpenCheck, scheduled when the ad ends, sets it again. Callbacks hold a Ref to the
 * component and test it, because they can arrive after it is gone.
 */
#include "game/ads/AdMobAdsProvider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/services/ConsentService.h"
#include "game/ads/AdsManager.h"

using engine::Log;
using engine::ads::AdError;
using engine::ads::AdRequest;
using engine::ads::AdValue;
using Network = AdsManager::NetworkType;

namespace {

// Seconds to wait before the next try: 2 to the power of the attempt, with the exponent capped.
// Callers raise the attempt first, so with cap 4 the waits are 2, 4, 8, 16 and then 16 again. The
// cap also keeps the shift in range however high the attempt count climbs.
int RetryDelay(int attempt, int cap) { return 1 << std::min(cap, attempt); }

std::string Paid(const std::string& what, const AdValue& v) {
  return what + " paid " + std::to_string(v.value) + " " + v.currencyCode + ".";
}

}  // namespace

// Looked up on each use instead of being stored, so a manager that has gone is noticed. The result
// can be null, and callers test it.
AdsManager* AdMobAdsProvider::Manager() const { return AdsManager::Instance.get(); }

void AdMobAdsProvider::Awake() {
  engine::Ref<AdMobAdsProvider> self(this);
  // The focus event belongs to the application and not to this component, so the token is kept for
  // OnDestroy to take the listener out again.
  focusToken_ = engine::Application::onFocusChanged().AddListener([self](bool focus) {
    if (self) self->OnApplicationFocus(focus);
  });
  focusHooked_ = true;
}

void AdMobAdsProvider::OnDestroy() {
  // Without the flag, a component destroyed before its Awake ran would remove a listener with a
  // token it was never given.
  if (focusHooked_) engine::Application::onFocusChanged().RemoveListener(focusToken_);
  focusHooked_ = false;
}

// Receives the calls scheduled with Invoke. The names must match the strings passed to Invoke and
// CancelInvoke letter for letter; a name not listed here goes to the base class, and the scheduled
// load or check would not run.
bool AdMobAdsProvider::OnInvoke(std::string_view method) {
  if (method == "LoadBannerAD") LoadBannerAD();
  else if (method == "LoadInterstitialAD") LoadInterstitialAD();
  else if (method == "LoadStaticInterstitialAD") LoadStaticInterstitialAD();
  else if (method == "LoadRewardedAD") LoadRewardedAD();
  else if (method == "LoadAppOpenAD") LoadAppOpenAD();
  else if (method == "EnableAppOpenCheck") EnableAppOpenCheck();
  else if (method == "InitializeAds") InitializeAds();
  else return engine::Behaviour::OnInvoke(method);
  return true;
}

// ---- start ----

void AdMobAdsProvider::Initialize() {
  AdsManager* m = Manager();
  if (m && m->enableAdmobTestAds) Log::Info("<color=red> Test Ads Enabled for Admob</color>");
  engine::Ref<AdMobAdsProvider> self(this);
  engine::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  engine::ConsentService::Get().RequestConsentInfoUpdate(params, [self](std::optional<engine::FormError> error) {
    if (!self) return;
    if (error) {
      Log::Error("Error from OnConsentInfoUpdated Method start : " + error->Message());
      self->Invoke("InitializeAds", 3.0);
      return;
    }
    self->ConsentInfoUpdated();
  });
}

void AdMobAdsProvider::ConsentInfoUpdated() {
  engine::Ref<AdMobAdsProvider> self(this);
  engine::ConsentService::Get().LoadAndShowConsentFormIfRequired([self](std::optional<engine::FormError> error) {
    if (!self) return;
    if (error) {
      Log::Error("Error From Load and Show Form Method: " + error->Message());
      self->Invoke("InitializeAds", 3.0);
      return;
    }
    // With the form step finished, the SDK is started only if the consent service now permits ad
    // requests.
    if (engine::ConsentService::Get().CanRequestAds()) self->InitializeAds();
  });
}

void AdMobAdsProvider::InitializeAds() {
  // InitializeAds can be reached from the consent callbacks and from a delayed Invoke, and this
  // flag lets only the first call through. It is set when the start is requested, whereas
  // _isInitialized turns true only when the SDK reports completion.
  if (sdkStartRequested_) return;
  sdkStartRequested_ = true;
  AdsManager* m = Manager();
  // Called before the SDK start, so loading the next scene does not wait for the ads.
  if (m && m->StartLoadingNextScene) m->StartLoadingNextScene();
  engine::ads::MobileAds::SetAppPauseOnBackground(true);
  // The ad callbacks change this component's fields without any lock, so they have to arrive on
  // the main thread.
  engine::ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  engine::ads::MobileAds::SetRequestConfiguration(engine::ads::RequestConfiguration{});
  Log::Info("Admob: initializing the SDK...");
  engine::Ref<AdMobAdsProvider> self(this);
  engine::ads::MobileAds::Initialize([self](const engine::ads::InitializationStatus* status) {
    if (!self) return;
    if (!status) {
      Log::Error("Admob: initialization failed, no status.");
      return;
    }
    self->_isInitialized = true;
    Log::Info("Admob: initialization complete.");
    AdsManager* mgr = self->Manager();
    if (!mgr) return;
    switch (mgr->admobAdPlacement) {
      case AdsManager::AdmobAdPlacements::AppOpenPlacement: self->LoadAppOpenAD(); break;
      case AdsManager::AdmobAdPlacements::RewardedPlacement: self->LoadRewardedAD(); break;
      case AdsManager::AdmobAdPlacements::AllPlacements:
        self->LoadRewardedAD();
        self->LoadInterstitialAD();
        self->LoadStaticInterstitialAD();
        self->LoadAppOpenAD();
        // This only creates the rectangle view. Its ad is requested by ShowRectBanner.
        self->LoadRectBanner();
        break;
      case AdsManager::AdmobAdPlacements::None: break;
    }
  });
}

void AdMobAdsProvider::LoadAdsPlacements() {
  AdsManager* m = Manager();
  // The banner is not among the loads made when the SDK completes; it is requested here. A call
  // before _isInitialized is true does nothing and is not remembered for later.
  if (m && _isInitialized && m->admobAdPlacement == AdsManager::AdmobAdPlacements::AllPlacements &&
      m->bannerInitState != AdsManager::BannerInitState::Disable)
    LoadBannerAD();
}

// Until the delay has passed, the readiness cleared by the last show stays false, so focus
// returning to the game as an ad closes does not bring up an app-open ad straight away.
void AdMobAdsProvider::ScheduleAppOpenCheck(double seconds) { Invoke("EnableAppOpenCheck", seconds); }

void AdMobAdsProvider::AfterFailedOpen() {
  // The ad never came up, so the readiness its show cleared comes back as after a close; unless
  // another full-screen ad is up, whose close does that.
  if (!engine::ads::AdNetwork::Get().showing()) ScheduleAppOpenCheck(1.0);
}

void AdMobAdsProvider::EnableAppOpenCheck() {
  Log::Info("MY LOG: Activating App Open Check");
  AdsManager* m = Manager();
  if (!m) return;
  m->isReadyToShowAppOpen = true;
  if (m->admobAdPlacement != AdsManager::AdmobAdPlacements::AllPlacements) return;
  // Counterpart of the HideBanner call in ShowAppOpenAD. The three loads that follow return early
  // while their ad can still be shown or is being loaded, so running this after every full-screen
  // ad replaces just the ads that were used up.
  m->ShowBanner();
  LoadRewardedAD();
  LoadInterstitialAD();
  LoadStaticInterstitialAD();
}

void AdMobAdsProvider::OnApplicationFocus(bool focus) {
  AdsManager* m = Manager();
  // Focus also returns when a full-screen ad closes, so the readiness flag decides whether this is
  // a moment for an app-open ad. If none is loaded, ShowAppOpenAD starts a load instead.
  if (focus && m && m->isReadyToShowAppOpen) ShowAppOpenAD();
}

// ---- interstitial and static interstitial ----
// At most one load of a format is in flight, and an explicit load replaces a pending retry, so
// repeated requests never multiply the retry chains.

void AdMobAdsProvider::LoadInterstitialAD() {
  AdsManager* m = Manager();
  if (!m || m->interstitialNetworkType != Network::Admob || loadingInterstitial_) return;
  if (_interstitialAd) {
    if (_interstitialAd->CanShowAd()) {
      Log::Info("Interstitial Ad already loaded and ready to show...");
      return;
    }
    // An ad that can no longer be shown, such as one already used, is destroyed before a new one
    // is requested.
    _interstitialAd->Destroy();
    _interstitialAd.reset();
  }
  Log::Info("Loading interstitial ad.");
  if (m->admobInterstitialID.empty()) {
    Log::Info("Interstitial ID is empty...");
    return;
  }
  // Comes after the early returns, so a call that starts no load leaves a pending retry in place.
  CancelInvoke("LoadInterstitialAD");
  const std::string unit = m->enableAdmobTestAds ? m->testInterstitialID : m->admobInterstitialID[0];
  // Set before Load is called. If the callback ran inside that call, setting the flag afterwards
  // would leave it true and block later loads.
  loadingInterstitial_ = true;
  engine::Ref<AdMobAdsProvider> self(this);
  engine::ads::InterstitialAd::Load(
      unit, AdRequest{}, [self](std::shared_ptr<engine::ads::InterstitialAd> ad, std::optional<AdError> error) {
        if (!self) return;
        self->loadingInterstitial_ = false;
        if (error || !ad) {
          const std::string msg =
              error ? error->ToString() : "Unexpected error: Interstitial load event fired with null ad and null error.";
          Log::Info("Interstitial ad failed to load an ad with error : " + msg);
          ++self->_interstitialRetryAttempt;
          self->Invoke("LoadInterstitialAD", RetryDelay(self->_interstitialRetryAttempt, 4));
          Log::Info("Interstitial ad loading after : " + std::to_string(self->_interstitialRetryAttempt));
          return;
        }
        Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
        self->_interstitialAd = ad;
        // The count starts over after a success, so the next failure waits 2 seconds again.
        self->_interstitialRetryAttempt = 0;
        self->AttachInterstitialHandlers(*ad, false);
      });
}

void AdMobAdsProvider::LoadStaticInterstitialAD() {
  AdsManager* m = Manager();
  // Same course as LoadInterstitialAD, but with its own ad, in-flight flag and retry count, so the
  // two formats load and fail independently. They share the network setting and the test unit.
  if (!m || m->interstitialNetworkType != Network::Admob || loadingStaticInterstitial_) return;
  if (_staticInterstitialAd) {
    if (_staticInterstitialAd->CanShowAd()) {
      Log::Info("Interstitial Ad already loaded and ready to show...");
      return;
    }
    _staticInterstitialAd->Destroy();
    _staticInterstitialAd.reset();
  }
  Log::Info("Loading static interstitial ad.");
  if (m->admobStaticInterstitialID.empty()) {
    Log::Info("Interstitial ID is empty...");
    return;
  }
  CancelInvoke("LoadStaticInterstitialAD");
  const std::string unit = m->enableAdmobTestAds ? m->testInterstitialID : m->admobStaticInterstitialID[0];
  loadingStaticInterstitial_ = true;
  engine::Ref<AdMobAdsProvider> self(this);
  engine::ads::InterstitialAd::Load(
      unit, AdRequest{}, [self](std::shared_ptr<engine::ads::InterstitialAd> ad, std::optional<AdError> error) {
        if (!self) return;
        self->loadingStaticInterstitial_ = false;
        if (error || !ad) {
          const std::string msg = error ? error->ToString()
                                        : "Unexpected error: Static Interstitial load event fired with null ad and null error.";
          Log::Info("Static Interstitial ad failed to load an ad with error : " + msg);
          ++self->_staticInterstitialRetryAttempt;
          // The cap is lower when neither an ad nor an error came back. From the fourth failure
          // on, the wait is 16 seconds with an error and 8 without one.
          self->Invoke("LoadStaticInterstitialAD", RetryDelay(self->_staticInterstitialRetryAttempt, error ? 4 : 3));
          return;
        }
        Log::Info("Static Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
        self->_staticInterstitialAd = ad;
        self->_staticInterstitialRetryAttempt = 0;
        self->AttachInterstitialHandlers(*ad, true);
      });
}

// True means the show was started and the outcome will arrive through the callbacks. False means
// nothing was shown and the callbacks were dropped uncalled; if the ad was not ready, a load has
// been requested for a later try.
bool AdMobAdsProvider::ShowInterstitialAd(AdCallback onComplete, AdCallback onSkipped, AdCallback onFailed) {
  AdsManager* m = Manager();
  if (!m || m->interstitialNetworkType != Network::Admob) return false;
  if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
    LoadInterstitialAD();
    return false;
  }
  // Stored before Show, so that an event raised during that call already finds them.
  // ShowStaticInterstitialAd uses the same three slots.
  _onCompleteInterstitialAdCallBack = std::move(onComplete);
  _onSkippedInterstitialAdCallBack = std::move(onSkipped);
  _onFailedInterstitialAdCallBack = std::move(onFailed);
  // Cleared before the ad covers the game, so that focus changes while it is up do not start an
  // app-open ad. The close and failure handlers schedule its return.
  m->isReadyToShowAppOpen = false;
  Log::Info("Showing Interstitial AD");
  _interstitialAd->Show();
  return true;
}

bool AdMobAdsProvider::ShowStaticInterstitialAd(AdCallback onComplete, AdCallback onSkipped, AdCallback onFailed) {
  AdsManager* m = Manager();
  if (!m || m->interstitialNetworkType != Network::Admob) return false;
  // Not being ready only returns false here, and no load is started. Loads of this format come
  // from the SDK start, EnableAppOpenCheck and the retries.
  if (!_staticInterstitialAd || !_staticInterstitialAd->CanShowAd()) return false;
  _onCompleteInterstitialAdCallBack = std::move(onComplete);
  _onSkippedInterstitialAdCallBack = std::move(onSkipped);
  _onFailedInterstitialAdCallBack = std::move(onFailed);
  m->isReadyToShowAppOpen = false;
  Log::Info("Showing Static Interstitial AD");
  _staticInterstitialAd->Show();
  return true;
}

// Serves both kinds of interstitial; isStatic changes only the texts, including the one handed to
// the callback. The listeners capture the component and strings but not the ad, so an ad is not
// kept alive by its own listeners.
void AdMobAdsProvider::AttachInterstitialHandlers(engine::ads::InterstitialAd& ad, bool isStatic) {
  engine::Ref<AdMobAdsProvider> self(this);
  const std::string what = isStatic ? "Static Interstitial ad" : "Interstitial ad";
  const std::string shown = isStatic ? "Static Interstitial Shown" : "Interstitial Shown";
  const std::string failed = isStatic ? "Static Interstitial Failed To Show" : "Interstitial Failed To Show";
  ad.OnAdPaid.AddListener([what](AdValue v) { Log::Info(Paid(what, v)); });
  ad.OnAdImpressionRecorded.AddListener([what] { Log::Info(what + " recorded an impression."); });
  ad.OnAdClicked.AddListener([what] { Log::Info(what + " was clicked."); });
  ad.OnAdFullScreenContentOpened.AddListener([what] { Log::Info(what + " full screen content opened."); });
  ad.OnAdFullScreenContentClosed.AddListener([self, what, shown] {
    Log::Info(what + " full screen content closed.");
    if (!self) return;
    // The callback is moved out and all three slots are emptied before it runs. It may start
    // another ad, and the callbacks stored by that show would be wiped if the clearing came
    // afterwards.
    AdCallback done = std::move(self->_onCompleteInterstitialAdCallBack);
    self->_onCompleteInterstitialAdCallBack = self->_onSkippedInterstitialAdCallBack =
        self->_onFailedInterstitialAdCallBack = nullptr;
    if (done) done(shown);
    // Tested a second time because the callback may have destroyed the component.
    if (self) self->ScheduleAppOpenCheck(1.0);
  });
  ad.OnAdFullScreenContentFailed.AddListener([self, what, failed](AdError e) {
    Log::Info(what + " failed to open full screen content with error : " + e.ToString());
    if (!self) return;
    // Same order as on close: take the callback, empty the slots, then call it, so a show started
    // from inside the callback keeps its own.
    AdCallback done = std::move(self->_onFailedInterstitialAdCallBack);
    self->_onCompleteInterstitialAdCallBack = self->_onSkippedInterstitialAdCallBack =
        self->_onFailedInterstitialAdCallBack = nullptr;
    if (done) done(failed);
    if (self) self->AfterFailedOpen();
  });
}

// ---- rewarded ----

void AdMobAdsProvider::LoadRewardedAD() {
  AdsManager* m = Manager();
  // showingRewarded_ protects the ad on screen. The reward schedules EnableAppOpenCheck 2 seconds
  // ahead, which can come while the ad is still open; a load at that point could destroy it.
  if (!m || m->rewardedNetworkType != Network::Admob || loadingRewarded_ || showingRewarded_) return;
  if (_rewardedAd) {
    if (_rewardedAd->CanShowAd()) {
      Log::Info("Rewarded Ad already loaded and ready to show...");
      return;
    }
    Log::Info("Destroying rewarded ad.");
    _rewardedAd->Destroy();
    _rewardedAd.reset();
  }
  Log::Info("Loading rewarded ad.");
  if (m->admobRewardedID.empty()) {
    Log::Info("Rewarded ID is empty...");
    return;
  }
  CancelInvoke("LoadRewardedAD");
  const std::string unit = m->enableAdmobTestAds ? m->testRewardedID : m->admobRewardedID[0];
  loadingRewarded_ = true;
  engine::Ref<AdMobAdsProvider> self(this);
  engine::ads::RewardedAd::Load(
      unit, AdRequest{}, [self](std::shared_ptr<engine::ads::RewardedAd> ad, std::optional<AdError> error) {
        if (!self) return;
        self->loadingRewarded_ = false;
        if (error || !ad) {
          const std::string msg =
              error ? error->ToString() : "Unexpected error: Rewarded ad load event fired with null ad and null error.";
          Log::Info("Rewarded ad failed to load an ad with error : " + msg);
          ++self->_rewardedRetryAttempt;
          const int delay = RetryDelay(self->_rewardedRetryAttempt, 4);
          self->Invoke("LoadRewardedAD", delay);
          Log::Info("Rewarded ad loading after : " + std::to_string(delay));
          return;
        }
        Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
        self->_rewardedAd = ad;
        self->_rewardedRetryAttempt = 0;
        self->AttachRewardedHandlers(*ad);
      });
}

// Only the first callback is used. It runs when the reward is earned, not when the ad closes, so a
// viewer who closes early triggers no callback.
bool AdMobAdsProvider::ShowRewardedAd(AdCallback onComplete, AdCallback, AdCallback) {
  AdsManager* m = Manager();
  if (!m || m->rewardedNetworkType != Network::Admob) return false;
  if (!_rewardedAd || !_rewardedAd->CanShowAd()) {
    Log::Error("Rewarded ad is not ready yet.");
    LoadRewardedAD();
    return false;
  }
  m->isReadyToShowAppOpen = false;
  // Tells the close handler whether the reward has already scheduled the app-open check. It is
  // reset for each show; a value left from an earlier one would make an early close skip the
  // scheduling, and readiness would stay false.
  rewardEarnedThisShow_ = false;
  showingRewarded_ = true;
  Log::Info("Showing Rewarded AD");
  engine::Ref<AdMobAdsProvider> self(this);
  _rewardedAd->Show([self, onComplete](engine::ads::Reward) {
    if (self) self->rewardEarnedThisShow_ = true;
    if (onComplete) onComplete("Rewarded Completed");
    // The reward callback may have destroyed the component, hence the second test. This is the
    // only schedule for a rewarded show that paid out, as the close handler then adds none.
    if (self) self->ScheduleAppOpenCheck(2.0);
  });
  return true;
}

void AdMobAdsProvider::AttachRewardedHandlers(engine::ads::RewardedAd& ad) {
  engine::Ref<AdMobAdsProvider> self(this);
  ad.OnAdPaid.AddListener([](AdValue v) { Log::Info(Paid("Rewarded ad", v)); });
  ad.OnAdImpressionRecorded.AddListener([] { Log::Info("Rewarded ad recorded an impression."); });
  ad.OnAdClicked.AddListener([] { Log::Info("Rewarded ad was clicked."); });
  ad.OnAdFullScreenContentOpened.AddListener([] { Log::Info("Rewarded ad full screen content opened."); });
  ad.OnAdFullScreenContentClosed.AddListener([self] {
    Log::Info("Rewarded ad full screen content closed.");
    // Left true, this would make LoadRewardedAD return at once from then on.
    if (self) self->showingRewarded_ = false;
    // Closed before the reward: nothing is paid, but app-open readiness must still come back.
    if (self && !self->rewardEarnedThisShow_) self->ScheduleAppOpenCheck(1.0);
  });
  ad.OnAdFullScreenContentFailed.AddListener([self](AdError e) {
    Log::Info("Rewarded ad failed to open full screen content with error : " + e.ToString());
    if (self) self->showingRewarded_ = false;
    if (self) self->AfterFailedOpen();
  });
}

// ---- app open ----

void AdMobAdsProvider::LoadAppOpenAD() {
  AdsManager* m = Manager();
  if (!m || m->appOpenNetworkType != Network::Admob || loadingAppOpen_) return;
  // Unlike the interstitial and rewarded loads, this one does not ask CanShowAd: any ad held is
  // discarded and a new one requested.
  if (_appOpenAd) {
    _appOpenAd->Destroy();
    _appOpenAd.reset();
  }
  Log::Info("Loading app open ad.");
  // With test ads the unit comes from testAppOpenID, so the list may be empty in that case.
  if (m->admobAppOpenID.empty() && !m->enableAdmobTestAds) {
    Log::Info("App Open ID is empty...");
    return;
  }
  CancelInvoke("LoadAppOpenAD");
  // Brings the index back to the first unit when it does not fit the list, so the lookup below
  // stays in bounds. With an empty list it becomes 0, and then only the test unit is used.
  if (_appOpenTierIndex < 0 || _appOpenTierIndex >= static_cast<int>(m->admobAppOpenID.size())) _appOpenTierIndex = 0;
  const std::string unit =
      m->enableAdmobTestAds ? m->testAppOpenID : m->admobAppOpenID[static_cast<std::size_t>(_appOpenTierIndex)];
  loadingAppOpen_ = true;
  engine::Ref<AdMobAdsProvider> self(this);
  engine::ads::AppOpenAd::Load(
      unit, AdRequest{}, [self](std::shared_ptr<engine::ads::AppOpenAd> ad, std::optional<AdError> error) {
        if (!self) return;
        self->loadingAppOpen_ = false;
        if (error || !ad) {
          const std::string msg =
              error ? error->ToString() : "Unexpected error: App open ad load event fired with  null ad and null error.";
          Log::Info("App open ad failed to load an ad with error : " + msg);
          ++self->_appOpenRetryAttempt;
          // The tier index moves only on success, so a retry asks for the same unit again.
          self->Invoke("LoadAppOpenAD", RetryDelay(self->_appOpenRetryAttempt, 4));
          Log::Info("App Open ad loading after : " + std::to_string(self->_appOpenRetryAttempt));
          return;
        }
        Log::Info("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
        self->_appOpenAd = ad;
        self->_appOpenRetryAttempt = 0;
        AdsManager* mgr = self->Manager();
        const int count = mgr ? static_cast<int>(mgr->admobAppOpenID.size()) : 0;
        // The next load uses the next unit, going round: with 3 units the index runs 0, 1, 2, 0.
        // Testing count first avoids a remainder by zero when the list is empty or the manager is
        // gone.
        self->_appOpenTierIndex = count > 0 ? (self->_appOpenTierIndex + 1) % count : 0;
        // Attached before the possible show below, so that the ad's close or failure is heard.
        self->AttachAppOpenHandlers(*ad);
        if (!mgr) return;
        // Only the first loaded ad is put up from here, and only if the scene has not been
        // switched yet. Otherwise the listeners waiting for its close are dropped without being
        // called, so closing a later ad does not run them.
        if (self->_showAppOpenOnFirstOpen || mgr->isSceneSwitchedForAppOpen) {
          mgr->OnLoadSceneOnAppOpenCloseOnStart.RemoveAllListeners();
        } else {
          self->_showAppOpenOnFirstOpen = true;
          self->ShowAppOpenAD();
        }
      });
}

void AdMobAdsProvider::ShowAppOpenAD() {
  AdsManager* m = Manager();
  if (!m || m->appOpenNetworkType != Network::Admob) return;
  // All three conditions are needed: readiness from the manager, an ad in hand, and one that can
  // still be shown. Failing any of them leads to a load, which returns early if one is already in
  // flight.
  if (m->isReadyToShowAppOpen && _appOpenAd && _appOpenAd->CanShowAd()) {
    m->isReadyToShowAppOpen = false;
    Log::Info("Showing App Open AD");
    // The banner is hidden while the ad is up; EnableAppOpenCheck asks the manager to show it
    // again when all placements are in use.
    m->HideBanner();
    _appOpenAd->Show();
    return;
  }
  LoadAppOpenAD();
  Log::Error("App open ad is not ready yet.");
}

void AdMobAdsProvider::AttachAppOpenHandlers(engine::ads::AppOpenAd& ad) {
  engine::Ref<AdMobAdsProvider> self(this);
  ad.OnAdPaid.AddListener([](AdValue v) { Log::Info(Paid("App open ad", v)); });
  ad.OnAdImpressionRecorded.AddListener([] { Log::Info("App open ad recorded an impression."); });
  ad.OnAdClicked.AddListener([] { Log::Info("App open ad was clicked."); });
  ad.OnAdFullScreenContentOpened.AddListener([] { Log::Info("App open ad full screen content opened."); });
  ad.OnAdFullScreenContentClosed.AddListener([self] {
    Log::Info("App open ad full screen content closed.");
    if (!self) return;
    // Scheduled before the listeners run, since they may change the scene and take this component
    // with it.
    self->ScheduleAppOpenCheck(1.0);
    if (AdsManager* m = self->Manager(); m && m->OnLoadSceneOnAppOpenCloseOnStart.listenerCount() > 0) {
      m->OnLoadSceneOnAppOpenCloseOnStart.Invoke();
      // The listeners are meant for one close only. Kept, they would run again when the next
      // app-open ad closes.
      m->OnLoadSceneOnAppOpenCloseOnStart.RemoveAllListeners();
    }
    // EnableAppOpenCheck does not reload this format, so the replacement is requested here,
    // provided the component survived the listeners.
    if (self) self->LoadAppOpenAD();
  });
  ad.OnAdFullScreenContentFailed.AddListener([self](AdError e) {
    Log::Info("App open ad failed to open full screen content with error : " + e.ToString());
    if (self) self->AfterFailedOpen();
  });
}

// ---- banner ----

void AdMobAdsProvider::LoadBannerAD() {
  AdsManager* m = Manager();
  if (!m || m->bannerNetworkType != Network::Admob) return;
  CancelInvoke("LoadBannerAD");
  const std::string unit = m->enableAdmobTestAds ? m->testBannerID : m->admobBannerID;
  // Unit, size and position are given to a view when it is built, so each load replaces the view.
  // The loaded flag falls with the old one, because the new view has no ad yet.
  if (_bannerView) {
    _bannerView->Destroy();
    _bannerView.reset();
    _isBannerLoaded = false;
  }
  using engine::ads::AdSize;
  const AdSize size = m->bannerType == AdsManager::BannerType::Adaptive
                          ? AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth)
                          : AdSize::Banner();
  const auto position = m->bannerPlacement == AdsManager::BannerPlacement::Top ? engine::ads::AdPosition::Top
                                                                               : engine::ads::AdPosition::Bottom;
  _bannerView = std::make_unique<engine::ads::BannerView>(unit, size, position);
  // The listeners go on before LoadAd, so no result can arrive unheard.
  AttachBannerHandlers(*_bannerView, false);
  Log::Info("Loading banner ad.");
  _bannerView->LoadAd(AdRequest{});
}

bool AdMobAdsProvider::ShowBannerAd(AdCallback, AdCallback, AdCallback) {
  AdsManager* m = Manager();
  if (!m || m->bannerNetworkType != Network::Admob) return false;
  if (m->bannerInitState == AdsManager::BannerInitState::ManualInitialize) _checkBannerStateForManual = true;
  // A view counts as showable as soon as it exists, even if its ad has not arrived;
  // CheckBannerIsAvailable is the test for a loaded ad. False means a load was started at most.
  if (_bannerView) {
    Log::Info("Showing banner Ad now ....");
    _bannerView->Show();
    return true;
  }
  Log::Info("Banner Ad is not loaded now loading...");
  LoadBannerAD();
  return false;
}

void AdMobAdsProvider::HideBanner() {
  AdsManager* m = Manager();
  if (!m || m->bannerNetworkType != Network::Admob) return;
  if (_bannerView) _bannerView->Hide();
  if (m->bannerInitState == AdsManager::BannerInitState::ManualInitialize) _checkBannerStateForManual = false;
}

bool AdMobAdsProvider::ShowHideBanner() {
  AdsManager* m = Manager();
  // Unlike ShowBannerAd, this starts no load when there is no view.
  if (!m || m->bannerNetworkType != Network::Admob || !_bannerView) return false;
  _bannerView->Show();
  return true;
}

void AdMobAdsProvider::DestroyBanner() {
  AdsManager* m = Manager();
  if (!m || m->bannerNetworkType != Network::Admob) return;
  _isBannerLoaded = false;
  if (_bannerView) {
    _bannerView->Destroy();
    _bannerView.reset();
  }
  Log::Info("Banner is destroyed");
}

bool AdMobAdsProvider::CheckBannerIsAvailable() {
  AdsManager* m = Manager();
  // Relies on the flag set by the loaded event, so a view still waiting for its ad is reported as
  // not available.
  return m && m->bannerNetworkType == Network::Admob && _isBannerLoaded;
}

void AdMobAdsProvider::AttachBannerHandlers(engine::ads::BannerView& view, bool rect) {
  engine::Ref<AdMobAdsProvider> self(this);
  // The listeners sit in the view's own events, so they can hold a plain pointer to it. The
  // component has no such tie and is held through a Ref.
  engine::ads::BannerView* v = &view;
  view.OnBannerAdLoaded.AddListener([self, v, rect] {
    Log::Info("Banner view loaded an ad with response : " + v->GetResponseInfo().ToString());
    if (!self) return;
    // The rectangle view only records that its ad is there. The banner's loaded flag, manual
    // hiding and retry wait must not be touched by it.
    if (rect) {
      self->_rectBannerLoaded = true;
      return;
    }
    AdsManager* m = self->Manager();
    // In manual mode a banner that has just loaded is hidden and waits for a show call.
    if (m && m->bannerInitState == AdsManager::BannerInitState::ManualInitialize) {
      Log::Info("Hide Banner on load for manual initialization...");
      v->Hide();
    }
    self->_isBannerLoaded = true;
    self->_bannerRetryAttempt = 5;
  });
  view.OnBannerAdLoadFailed.AddListener([self, rect](AdError e) {
    Log::Info("Banner view failed to load an ad with error : " + e.ToString());
    // A failed rectangle ad gets no timed retry. Its loaded flag stays false, so the next
    // ShowRectBanner requests an ad again.
    if (!self || rect) return;
    // This field holds the wait itself in seconds, not a count of attempts as in the other
    // formats. After a successful load it is 5, so repeated failures wait 5, 10, 20 and 40
    // seconds, then 60 each time, since min(80, 60) is 60.
    const int wait = self->_bannerRetryAttempt;
    self->Invoke("LoadBannerAD", wait);
    Log::Info("Banner view loading after : " + std::to_string(wait) + " seconds");
    self->_bannerRetryAttempt = std::min(wait * 2, 60);
  });
  view.OnAdPaid.AddListener([](AdValue val) { Log::Info(Paid("Banner view", val)); });
  view.OnAdImpressionRecorded.AddListener([] { Log::Info("Banner view recorded an impression."); });
  view.OnAdClicked.AddListener([] { Log::Info("Banner view was clicked."); });
  view.OnAdFullScreenContentOpened.AddListener([] { Log::Info("Banner view full screen content opened."); });
  view.OnAdFullScreenContentClosed.AddListener([] { Log::Info("Banner view full screen content closed."); });
}

// ---- rectangle banner ----

void AdMobAdsProvider::LoadRectBanner() {
  AdsManager* m = Manager();
  if (!m) return;
  if (m->admobRectBannerID.empty() && !m->enableAdmobTestAds) {
    Log::Info("Rect Banner ID is empty");
    return;
  }
  Log::Info("Creating Rect banner view");
  if (_rectBannerView) {
    Log::Info("Destroying Rect banner view.");
    _rectBannerView->Destroy();
    _rectBannerView.reset();
  }
  // The new view starts without an ad. A flag left from the old view would make ShowRectBanner
  // show an empty one instead of loading.
  _rectBannerLoaded = false;
  const std::string unit = m->enableAdmobTestAds ? m->testRectBannerID : m->admobRectBannerID;
  using P = AdsManager::AdmobRectBannerPlacement;
  using engine::ads::AdPosition;
  const auto size = engine::ads::AdSize::MediumRectangle();
  // A custom position uses the constructor that takes x and y, with fractions cut off by the cast:
  // 10.9 becomes 10. The named placements map to fixed screen positions below.
  if (m->admobRectBannerPlacement == P::Custom) {
    _rectBannerView = std::make_unique<engine::ads::BannerView>(unit, size,
                                                                static_cast<int>(m->admobRectBannerCustomPosition.x),
                                                                static_cast<int>(m->admobRectBannerCustomPosition.y));
  } else {
    AdPosition pos = AdPosition::Top;
    switch (m->admobRectBannerPlacement) {
      case P::TopLeft: pos = AdPosition::TopLeft; break;
      case P::TopCenter: pos = AdPosition::Top; break;
      case P::TopRight: pos = AdPosition::TopRight; break;
      case P::Center: pos = AdPosition::Center; break;
      case P::BottomLeft: pos = AdPosition::BottomLeft; break;
      case P::BottomCenter: pos = AdPosition::Bottom; break;
      case P::BottomRight: pos = AdPosition::BottomRight; break;
      // Handled by the branch above and listed only to complete the switch.
      case P::Custom: break;
    }
    _rectBannerView = std::make_unique<engine::ads::BannerView>(unit, size, pos);
  }
  // No ad is requested yet; the view waits for the first ShowRectBanner.
  AttachBannerHandlers(*_rectBannerView, true);
}

void AdMobAdsProvider::ShowRectBanner() {
  if (!_rectBannerView) {
    Log::Error("Rect banner view does not exist");
    return;
  }
  // The first call requests the ad. Once the loaded event has set the flag, calls show the view
  // without a new request.
  if (_rectBannerLoaded) {
    Log::Info("Showing Loaded Rect banner ad.");
    _rectBannerView->Show();
  } else {
    Log::Info("Loading Rect banner ad.");
    _rectBannerView->LoadAd(AdRequest{});
  }
}

void AdMobAdsProvider::HideRectBanner() {
  if (!_rectBannerView) {
    Log::Error("Rect banner view does not exist");
    return;
  }
  // The view and its loaded flag are kept, so a later ShowRectBanner needs no new load.
  _rectBannerView->Hide();
}

bool AdMobAdsProvider::CheckRewardIsAvailable() {
  AdsManager* m = Manager();
  // Only asks: unlike ShowRewardedAd, it starts no load when the ad is missing or used up.
  return m && m->rewardedNetworkType == Network::Admob && _rewardedAd && _rewardedAd->CanShowAd();
}

bool AdMobAdsProvider::CheckInterstitialIsAvailable() {
  AdsManager* m = Manager();
  return m && m->interstitialNetworkType == Network::Admob && _interstitialAd && _interstitialAd->CanShowAd();
}

bool AdMobAdsProvider::CheckStaticInterstitialIsAvailable() {
  AdsManager* m = Manager();
  return m && m->interstitialNetworkType == Network::Admob && _staticInterstitialAd &&
         _staticInterstitialAd->CanShowAd();
}

void AdMobAdsProvider::Fields(engine::FieldVisitor& v) {
  // The base class's fields are visited first. The in-flight and showing flags and the ads
  // themselves are not visited, only retry state, the tier index and status flags.
  engine::Behaviour::Fields(v);
  v("_showAppOpenOnFirstOpen", _showAppOpenOnFirstOpen);
  v("_appOpenTierIndex", _appOpenTierIndex);
  v("_interstitialRetryAttempt", _interstitialRetryAttempt);
  v("_staticInterstitialRetryAttempt", _staticInterstitialRetryAttempt);
  v("_rewardedRetryAttempt", _rewardedRetryAttempt);
  v("_appOpenRetryAttempt", _appOpenRetryAttempt);
  v("_bannerRetryAttempt", _bannerRetryAttempt);
  v("_isBannerLoaded", _isBannerLoaded);
  v("_rectBannerLoaded", _rectBannerLoaded);
  v("_isInitialized", _isInitialized);
  v("_checkBannerStateForManual", _checkBannerStateForManual);
}
