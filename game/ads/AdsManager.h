#pragma once
// The one advertising object of the game. Created in the splash scene, it survives every scene
// change and is reached through Instance. It holds the advertising settings, waits for the
// remote configuration to decide which network serves each format, gates the start of
// advertising on consent, optionally leaves the splash scene around the launch advertisement,
// and offers the game its facade: interstitial, static interstitial and rewarded advertisements
// with completion callbacks, banners, and availability checks.
//
// Callback contract (the provider calls them; nothing else does):
//   interstitial         onComplete "Interstitial Shown" on close, onFailed "Interstitial Failed To Show"
//   static interstitial  onComplete "Static Interstitial Shown", onFailed "Static Interstitial Failed To Show"
//   rewarded             onComplete "Rewarded Completed" when the reward is granted
//   banner               none
// So a caller must not wait for a callback when the format was not ready, and a rewarded
// advertisement closed early calls nothing.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ConsentService.h"
#include "engine/services/RemoteConfigClient.h"
#include "game/ads/IAdsProvider.h"

class AdMobAdsProvider;

// Run-time wiring: a copy of the manager starts without providers.
struct AdsProviderList : std::vector<IAdsProvider*> {
  AdsProviderList() = default;
  AdsProviderList(const AdsProviderList&) : std::vector<IAdsProvider*>() {}
  AdsProviderList& operator=(const AdsProviderList&) {
    clear();
    return *this;
  }
};

class AdsManager : public engine::Behaviour {
  TOVI_COMPONENT(AdsManager)

 public:
  enum class Account { GooglePlay = 0, AppStore = 1, Amazon = 2, None = 3 };
  enum class SplashSceneSwitcher { Enable = 0, Disable = 1 };
  enum class BannerPlacement { Top = 0, Bottom = 1 };
  enum class BannerInitState { AutoInitialize = 0, ManualInitialize = 1, Disable = 2 };
  enum class BannerType { Adaptive = 0, Banner = 1 };
  enum class NetworkType { None = 0, Admob = 1 };
  enum class UserConsent { ShowConsent = 0, None = 1 };
  enum class AdmobAdPlacements { AppOpenPlacement = 0, RewardedPlacement = 1, AllPlacements = 2, None = 3 };
  enum class AdmobRectBannerPlacement {
    TopLeft = 0, TopCenter = 1, TopRight = 2, Center = 3, BottomLeft = 4, BottomCenter = 5, BottomRight = 6, Custom = 7
  };

  static inline engine::Ref<AdsManager> Instance;
  // Told of every full-screen or rewarded ad that went on screen (the day's figures count them).
  static inline std::function<void()> onFullScreenAdShown;

  std::string admobBannerID, admobRectBannerID;
  std::vector<std::string> admobInterstitialID, admobStaticInterstitialID, admobRewardedID;
  std::string admobNativeID;
  std::vector<std::string> admobAppOpenID;
  AdmobAdPlacements admobAdPlacement = AdmobAdPlacements::None;
  AdmobRectBannerPlacement admobRectBannerPlacement = AdmobRectBannerPlacement::TopCenter;
  glm::vec2 admobRectBannerCustomPosition{0.f};
  bool enableAdmobTestAds = false;
  Account accountName = Account::None;
  BannerInitState bannerInitState = BannerInitState::AutoInitialize;
  BannerPlacement bannerPlacement = BannerPlacement::Bottom;
  BannerType bannerType = BannerType::Banner;
  NetworkType bannerNetworkType = NetworkType::None;
  NetworkType interstitialNetworkType = NetworkType::None;
  NetworkType rewardedNetworkType = NetworkType::None;
  NetworkType appOpenNetworkType = NetworkType::None;
  bool isReadyToShowAppOpen = true;
  bool isSceneSwitchedForAppOpen = false;
  engine::Event<> OnLoadSceneOnAppOpenCloseOnStart;
  std::function<void()> StartLoadingNextScene;
  bool _checkSceneIsAlreadyInLoading = false;
  SplashSceneSwitcher splashSceneSwitch = SplashSceneSwitcher::Disable;
  int splashSceneSwitchTime = 9;
  engine::Ref<engine::GameObject> noRewardAdPanel;
  UserConsent userConsent = UserConsent::None;
  engine::Ref<engine::GameObject> consentDialogue;
  std::string privacyPolicyLink, termOfUseLink;
  AdsProviderList _adsProviders;
  int _userAge = 0;
  bool _isAllAdsProviderAdded = false;
  std::string bannerRemoteConfigId = "banner";
  std::string adaptiveBannerRemoteConfigId = "adaptiveBanner";
  std::string interstitialRemoteConfigId = "interstitial";
  std::string rewardRemoteConfigId = "reward";
  std::string appOpenRemoteConfigId = "appOpen";
  std::string internetConnectivity = "internetConnectivity";
  bool internetConnectivityState = false;
  engine::Ref<engine::GameObject> internetConnectivityPanelPrefab;
  engine::Ref<engine::GameObject> _internetConnectivityPanel;
  engine::RemoteConfigClient* FirebaseRemoteConfigObject = nullptr;

  // The network's public test units, used instead of the identifiers above with enableAdmobTestAds.
  // They are public and fixed, so test ads work without any settings; the settings may still override them.
  std::string testBannerID = "ca-app-pub-3940256099942544/6300978111";
  std::string testRectBannerID = "ca-app-pub-3940256099942544/9214589741";
  std::string testInterstitialID = "ca-app-pub-3940256099942544/1033173712";
  std::string testRewardedID = "ca-app-pub-3940256099942544/5224354917";
  std::string testAppOpenID = "ca-app-pub-3940256099942544/9257395921";
  // Shortest real-time gap between two full-screen ads the game asks for (0: none); inside it an
  // interstitial request behaves as if none were ready, and says so in the log. Rewarded ads are
  // never held back.
  float fullScreenAdMinInterval = 0.f;
  // With it, no interstitial while the player is scanning, paying or moving furniture: the request
  // is logged as held back and the player's action goes on (content: "holdFullScreenWhileBusy").
  bool holdFullScreenWhileBusy = false;

  static constexpr const char* kConsentPref = "consent";

  void Awake() override;
  void OnDestroy() override;
  bool OnInvoke(std::string_view method) override;

  // Facade
  void ShowInterstitial(AdCallback onComplete = nullptr, AdCallback onSkipped = nullptr, AdCallback onFailed = nullptr,
                        const std::string& placement = "");
  void ShowStaticInterstitial(AdCallback onComplete = nullptr, AdCallback onSkipped = nullptr,
                              AdCallback onFailed = nullptr, const std::string& placement = "");
  void ShowRewardAd(AdCallback onComplete = nullptr, AdCallback onSkipped = nullptr, AdCallback onFailed = nullptr,
                    const std::string& placement = "");
  bool CheckInterstitialIsAvailable();
  bool CheckStaticInterstitialIsAvailable();
  bool CheckRewardIsAvailable();
  void ShowBanner(AdCallback onComplete = nullptr, AdCallback onSkipped = nullptr, AdCallback onFailed = nullptr);
  void HideBanner();
  void ShowHideBanner();
  void DestroyBanner();
  void ShowBannerAtTop();
  void ShowBannerAtBottom();
  void LoadBannerAd(IAdsProvider* adProvider);
  bool CheckBannerIsAvailable(IAdsProvider* adProvider);
  void ShowRectBanner();
  void HideRectBanner();
  void OnConsentUser(int consentStatus, int userAge);
  int GetUserCurrentAge() const { return _userAge; }
  void CheckInternetConnectionStatus();
  void ShowInternetConnectivityPanel();

  // Flow
  void LoadMainScene();
  void LoadScene();
  void LoadSceneOnAppOpenCloseOnStart();
  void OnRemoteConfigLoaded(engine::RemoteConfigClient* config);
  void OnRemoteConfigUpdated(engine::RemoteConfigClient* config);
  void SetNetworkValues(engine::RemoteConfigClient* config, bool initialize);
  void InitializingAds();
  void InitializeAds();

  // Reads content/ads.json into the fields above and configures the ad network and consent
  // substitutes. On a bad file logs and returns the problems; fields that could not be read keep
  // their defaults.
  bool LoadSettings(const std::string& path, std::string* error = nullptr);

  // The consent dialog made by InitializingAds, while it exists.
  engine::GameObject* consentDialogueInstance() const { return _consentDialogueInstance.get(); }
  // While a full-screen ad is up no other can be shown; interstitials also keep their distance.
  bool fullScreenAdHeldBack() const;
  bool fullScreenAdOnScreen() const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  // fullScreenAdHeldBack for a request to show now: a held-back request is logged with why.
  bool HoldBackShow(const std::string& kind, const std::string& placement) const;
  engine::Coroutine InitializeProvidersInTurn();
  void ShowNoRewardPanel();
  void NoteFullScreenAdShown();
  void ReadOfflineSwitch(engine::RemoteConfigClient* config);
  bool AccountMissing(bool log = true) const;
  bool RectBannerMarkerActive() const;

  engine::ListenerToken loadedToken_ = 0, updatedToken_ = 0;
  bool subscribed_ = false;
  bool initializingStarted_ = false;
  bool appOpenCloseHooked_ = false;
  double lastFullScreenAdAt_ = -1e18;
  engine::Ref<engine::GameObject> _consentDialogueInstance;
};
