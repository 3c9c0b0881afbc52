/*
 * Lets AdsManager drive an advertising network without knowing its class. There is no state here
 * and every operation is pure virtual, so a network must implement them all. The formats are not
 * symmetrical: static interstitials have a check and a show but no load of their own, and app-open
 * ads have only a load.
 */
#pragma once
// What the advertisement manager asks of an advertising network. The callbacks receive one text
// (see AdsManager for who calls them and when).
#include <functional>
#include <string>

using AdCallback = std::function<void(const std::string&)>;

// AdsManager lists providers as plain pointers, which delete nothing, so a provider must stay
// alive while it is listed.
class IAdsProvider {
 public:
  // Lets a provider be deleted through this base type.
  virtual ~IAdsProvider() = default;

  virtual void Initialize() = 0;
  virtual bool ShowBannerAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack, AdCallback onFailedCallBack) = 0;
  virtual bool ShowInterstitialAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                  AdCallback onFailedCallBack) = 0;
  virtual bool ShowStaticInterstitialAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                        AdCallback onFailedCallBack) = 0;
  virtual bool ShowRewardedAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                              AdCallback onFailedCallBack) = 0;
  virtual void LoadBannerAD() = 0;
  virtual void LoadInterstitialAD() = 0;
  virtual void LoadRewardedAD() = 0;
  virtual void LoadAppOpenAD() = 0;
  virtual bool CheckRewardIsAvailable() = 0;
  virtual bool CheckInterstitialIsAvailable() = 0;
  virtual bool CheckStaticInterstitialIsAvailable() = 0;
  virtual bool CheckBannerIsAvailable() = 0;
  virtual void HideBanner() = 0;
  virtual bool ShowHideBanner() = 0;
  virtual void DestroyBanner() = 0;
};
