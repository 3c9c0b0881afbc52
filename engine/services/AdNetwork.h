#pragma once
// Local stand-in for a mobile advertising network SDK. Loads answer after a configurable latency
// and fail at a configurable rate (always, while the device is offline); a shown full-screen ad
// is an overlay with a countdown and a close button; a rewarded ad pays only when its countdown
// ran out before it was closed; banners are drawn at their screen positions. Every callback and
// event is raised on the main thread, never inside the call that caused it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/TimedQueue.h"

namespace engine::ads {

// Codes as a mobile ad SDK reports them.
enum AdErrorCode { kInternalError = 0, kInvalidRequest = 1, kNetworkError = 2, kNoFill = 3, kAdReused = 4 };

struct AdError {
  int code = kInternalError;
  std::string domain = "local.ads";
  std::string message;
  const std::string& GetMessage() const { return message; }
  int GetCode() const { return code; }
  std::string ToString() const;  // "Code: 3, Domain: local.ads, Message: No fill."
};

struct AdValue {
  int64_t value = 0;  // micro units of the currency
  std::string currencyCode = "USD";
};

struct Reward {
  std::string type = "reward";
  double amount = 1;
};

struct ResponseInfo {
  std::string responseId;
  std::string ToString() const;
};

struct AdRequest {};

struct AdSize {
  static constexpr int FullWidth = -1;
  int width = 320;  // density-independent units; FullWidth spans the screen
  int height = 50;
  bool adaptive = false;
  static AdSize Banner() { return {320, 50, false}; }
  static AdSize MediumRectangle() { return {300, 250, false}; }
  // An anchored adaptive banner as wide as `width` (FullWidth: the screen) for the orientation.
  static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };
enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner };
const char* AdFormatName(AdFormat f);

class AdNetwork;

// What interstitial, rewarded and app-open ads share.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  // Loaded, not shown yet, not expired and not destroyed.
  bool CanShowAd() const;
  void Destroy();
  ResponseInfo GetResponseInfo() const { return response_; }
  AdFormat format() const { return format_; }
  const std::string& adUnitId() const { return unit_; }

  Event<AdValue> OnAdPaid;
  Event<> OnAdImpressionRecorded;
  Event<> OnAdClicked;
  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<AdError> OnAdFullScreenContentFailed;

 protected:
  FullScreenAd(AdNetwork* net, AdFormat format, std::string unit);
  void ShowAd(std::function<void(Reward)> onReward);

 private:
  friend class AdNetwork;
  AdNetwork* net_;
  AdFormat format_;
  std::string unit_;
  uint64_t id_ = 0;
  ResponseInfo response_;
  double loadedAt_ = 0;
  bool shown_ = false;
  bool destroyed_ = false;
};

class InterstitialAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
  void Show() { ShowAd(nullptr); }

 private:
  friend class AdNetwork;
  using FullScreenAd::FullScreenAd;
};

class RewardedAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
  void Show(std::function<void(Reward)> onUserEarnedReward) { ShowAd(std::move(onUserEarnedReward)); }

 private:
  friend class AdNetwork;
  using FullScreenAd::FullScreenAd;
};

class AppOpenAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
  void Show() { ShowAd(nullptr); }

 private:
  friend class AdNetwork;
  using FullScreenAd::FullScreenAd;
};

class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  BannerView(std::string adUnitId, AdSize size, int x, int y);  // top-left corner in pixels
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool isLoaded() const { return loaded_; }
  bool isVisible() const { return visible_; }
  bool isDestroyed() const { return destroyed_; }
  bool onScreen() const { return loaded_ && visible_ && !destroyed_; }
  const std::string& adUnitId() const { return unit_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // Where the banner sits on the current screen, in pixels: min (top-left) and max corners.
  std::pair<glm::vec2, glm::vec2> ScreenRect() const;
  ResponseInfo GetResponseInfo() const { return response_; }
  uint64_t id() const { return id_; }

  Event<> OnBannerAdLoaded;
  Event<AdError> OnBannerAdLoadFailed;
  Event<AdValue> OnAdPaid;
  Event<> OnAdImpressionRecorded;
  Event<> OnAdClicked;
  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;

 private:
  friend class AdNetwork;
  AdNetwork* net_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  glm::ivec2 custom_{0, 0};
  uint64_t id_ = 0;
  ResponseInfo response_;
  bool loaded_ = false;
  bool visible_ = true;
  bool destroyed_ = false;
  bool impressionDue_ = false;
};

struct AdapterStatus {
  bool ready = true;
  std::string description;
};
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;
};
struct RequestConfiguration {
  int tagForChildDirectedTreatment = -1;  // -1 unspecified
  int tagForUnderAgeOfConsent = -1;
};

// The SDK's static entry points.
class MobileAds {
 public:
  // Answers once; a null status means the start failed.
  static void Initialize(std::function<void(const InitializationStatus*)> done);
  static void SetRequestConfiguration(const RequestConfiguration& config);
  // Events are always raised on the main thread here; kept for callers written for a real SDK.
  static void SetRaiseAdEventsOnMainThread(bool on);
  static void SetAppPauseOnBackground(bool on);
};

// The substitute's machinery: timing, outcomes and what is on screen.
class AdNetwork final : public SceneSystem {
 public:
  explicit AdNetwork(Scene& scene);
  ~AdNetwork() override;
  static AdNetwork& Get();

  // Settings from content; command-line overrides are applied on top.
  void Configure(const AdNetworkSettings& fromContent);
  AdNetworkSettings& settings() { return settings_; }

  bool initialized() const { return initialized_; }
  const RequestConfiguration& requestConfiguration() const { return requestConfig_; }

  struct Showing {
    AdFormat format;
    std::string adUnitId;
    double startedAt = 0;
    double duration = 0;
    double secondsLeft = 0;
    bool rewarded = false;
    bool rewardEarned = false;
  };
  // The full-screen ad on screen, or null.
  const Showing* showing() const { return showing_ ? &showing_->info : nullptr; }
  // The overlay's close button and a tap on the ad itself.
  void CloseShownAd();
  void ClickShownAd();

  std::vector<const BannerView*> BannersOnScreen() const;
  void ClickBanner(uint64_t bannerId);

  // Every load asked of the network, in order.
  struct LoadRecord {
    AdFormat format;
    std::string adUnitId;
    double at;  // unscaled time
  };
  const std::vector<LoadRecord>& loads() const { return loads_; }

  void Update(float dt) override;
  int Order() const override { return 100; }

 private:
  friend class FullScreenAd;
  friend class InterstitialAd;
  friend class RewardedAd;
  friend class AppOpenAd;
  friend class BannerView;
  friend class MobileAds;

  template <class Ad>
  void LoadFullScreen(AdFormat format, const std::string& unit,
                      std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done);
  std::optional<AdError> LoadOutcome(const std::string& unit);
  void Show(FullScreenAd* ad, std::function<void(Reward)> onReward);
  void Forget(FullScreenAd* ad);
  void LoadBanner(BannerView* view);
  void Initialize(std::function<void(const InitializationStatus*)> done);
  bool Roll(double rate);
  ResponseInfo NewResponse();
  AdValue NewValue();

  AdNetworkSettings settings_;
  TimedQueue queue_;
  std::mt19937_64 rng_;
  uint64_t nextId_ = 0;
  std::map<uint64_t, FullScreenAd*> ads_;
  std::map<uint64_t, BannerView*> banners_;
  struct ShowingAd {
    std::shared_ptr<FullScreenAd> ad;
    std::function<void(Reward)> onReward;
    Showing info;
  };
  std::optional<ShowingAd> showing_;
  std::vector<LoadRecord> loads_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<std::function<void(const InitializationStatus*)>> initWaiters_;
  RequestConfiguration requestConfig_;
};

}  // namespace engine::ads
