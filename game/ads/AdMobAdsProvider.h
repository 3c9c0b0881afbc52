#pragma once
// The mobile advertising network provider: loads every format, retries failed loads with
// growing delays, shows on request and reports through the manager's callback contract. It also
// decides when an app-open advertisement may appear: when the app regains focus, but not right
// after another full-screen advertisement. It sits on the manager's object and reads all its
// settings from AdsManager::Instance.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/services/AdNetwork.h"
#include "game/ads/IAdsProvider.h"

class AdsManager;

class AdMobAdsProvider : public engine::Behaviour, public IAdsProvider {
  TOVI_COMPONENT(AdMobAdsProvider)

 public:
  // Has to be spelled out, because declaring the copy constructor below removes the implicit
  // default constructor.
  AdMobAdsProvider() = default;
  // Ads, views and callbacks are run-time state: a copy starts without them.
  AdMobAdsProvider(const AdMobAdsProvider& o) : engine::Behaviour(o) {}

  // Declared in the order complete, failed, skipped, while the show methods take complete,
  // skipped, failed. All share one type, so the compiler will not catch a swap.
  AdCallback _onCompleteBannerAdCallBack, _onFailedBannerAdCallBack, _onSkippedBannerAdCallBack;
  AdCallback _onCompleteInterstitialAdCallBack, _onFailedInterstitialAdCallBack, _onSkippedInterstitialAdCallBack;
  AdCallback _onCompleteRewardedAdCallBack, _onFailedRewardedAdCallBack, _onSkippedRewardedAdCallBack;
  // These unique_ptr members rule out an implicit copy constructor, which is why the hand-written
  // one copies only the Behaviour base and leaves them empty.
  std::unique_ptr<engine::ads::BannerView> _bannerView, _rectBannerView;
  std::shared_ptr<engine::ads::InterstitialAd> _interstitialAd, _staticInterstitialAd;
  std::shared_ptr<engine::ads::RewardedAd> _rewardedAd;
  std::shared_ptr<engine::ads::AppOpenAd> _appOpenAd;
  bool _showAppOpenOnFirstOpen = false;
  int _appOpenTierIndex = 0;
  int _interstitialTierIndex = 0, _staticInterstitialTierIndex = 0, _bannerTierIndex = 0, _rewardTierIndex = 0;
  int _interstitialRetryAttempt = 0, _staticInterstitialRetryAttempt = 0, _rewardedRetryAttempt = 0,
      _appOpenRetryAttempt = 0;
  // Starts at 5, while the retry counters above start at 0, so the two kinds cannot share one
  // reset value.
  int _bannerRetryAttempt = 5;
  bool _isBannerLoaded = false, _rectBannerLoaded = false;
  bool _isInitialized = false;
  bool _isNativeAdLoaded = false;
  bool _checkBannerStateForManual = false;
  bool _firstTimeAppOpenAdShow = false;

  // IAdsProvider
  void Initialize() override;
  bool ShowBannerAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack, AdCallback onFailedCallBack) override;
  // Return true only for an advertisement that counts as shown: the manager then restarts its
  // interval, which holds back later interstitials.
  bool ShowInterstitialAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                          AdCallback onFailedCallBack) override;
  bool ShowStaticInterstitialAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                AdCallback onFailedCallBack) override;
  bool ShowRewardedAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack, AdCallback onFailedCallBack) override;
  void LoadBannerAD() override;
  void LoadInterstitialAD() override;
  void LoadRewardedAD() override;
  void LoadAppOpenAD() override;
  bool CheckRewardIsAvailable() override;
  bool CheckInterstitialIsAvailable() override;
  bool CheckStaticInterstitialIsAvailable() override;
  bool CheckBannerIsAvailable() override;
  void HideBanner() override;
  bool ShowHideBanner() override;
  void DestroyBanner() override;

  void LoadStaticInterstitialAD();
  void ShowAppOpenAD();
  // Called from AdsManager::LoadScene at the scene switch, provided this component has been added
  // by then.
  void LoadAdsPlacements();
  void LoadRectBanner();
  void ShowRectBanner();
  void HideRectBanner();
  void EnableAppOpenCheck();
  bool CheckADsInitialized() const { return _isInitialized; }
  void InitializeAds();
  void OnApplicationFocus(bool focus);

  void Awake() override;
  void OnDestroy() override;
  bool OnInvoke(std::string_view method) override;

  void Fields(engine::FieldVisitor& v) override;

 private:
  AdsManager* Manager() const;
  void ConsentInfoUpdated();
  void AttachInterstitialHandlers(engine::ads::InterstitialAd& ad, bool isStatic);
  void AttachRewardedHandlers(engine::ads::RewardedAd& ad);
  void AttachAppOpenHandlers(engine::ads::AppOpenAd& ad);
  void AttachBannerHandlers(engine::ads::BannerView& view, bool rect);
  void ScheduleAppOpenCheck(double seconds);
  void AfterFailedOpen();

  bool sdkStartRequested_ = false;
  bool loadingInterstitial_ = false, loadingStaticInterstitial_ = false, loadingRewarded_ = false,
       loadingAppOpen_ = false;
  bool rewardEarnedThisShow_ = false;
  // A rewarded ad on screen is not ready to show again, but must not be replaced under the player.
  bool showingRewarded_ = false;
  engine::ListenerToken focusToken_ = 0;
  bool focusHooked_ = false;
};
