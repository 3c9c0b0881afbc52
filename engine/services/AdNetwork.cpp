/*
 * Simulates an ad network inside a scene: initialisation, loads and shows put their answers in a
 * timed queue that AdNetwork::Update runs. Callers own ads and banners; the network keeps raw
 * pointers in maps keyed by id, their destructors remove the entries, and queued work looks an id
 * up again before touching the object. At most one full-screen ad shows at a time, and the network
 * shares ownership of it meanwhile. Update also counts that ad down, pays its reward and records
 * banner impressions.
 */
#include "engine/services/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/services/Application.h"

namespace engine::ads {

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

std::string ResponseInfo::ToString() const { return "{ \"ResponseId\": \"" + responseId + "\", \"Adapter\": \"local\" }"; }

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
  // Anchored adaptive banners are about 15 % of their width tall, at least 50 units and at most
  // 90 or 15 % of the screen's height, whichever is less: a landscape phone keeps its bottom edge.
  const float density = std::max(1.f, Screen::dpi / 160.f);
  const int w = width == FullWidth ? static_cast<int>(std::lround(Screen::width / density)) : width;
  const int tallest = std::max(50, std::min(90, static_cast<int>(std::lround(Screen::height / density * 0.15))));
  // The upper bound is never below 50, as std::clamp requires. A width of 400 gives 60; a width of
  // 800 on a screen 360 units high gives 120, cut to 54.
  const int h = std::clamp(static_cast<int>(std::lround(w * 0.15)), 50, tallest);
  // The width is returned as asked, so FullWidth is resolved later by ScreenRect, while the height
  // is fixed by the screen as it is now.
  return {width, h, true};
}

const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app open";
    case AdFormat::Banner: return "banner";
  }
  return "ad";
}

// ---- full-screen ads ----

FullScreenAd::FullScreenAd(AdNetwork* net, AdFormat format, std::string unit)
    : net_(net), format_(format), unit_(std::move(unit)) {}

FullScreenAd::~FullScreenAd() {
  // The network's destructor nulls net_, so an ad that outlives it skips this.
  if (net_) net_->Forget(this);
}

// Says nothing about another ad being on screen; AdNetwork::Show tests that separately.
bool FullScreenAd::CanShowAd() const {
  return net_ && !destroyed_ && !shown_ && Time::unscaledTime - loadedAt_ < net_->settings_.expirySeconds;
}

// Repeated calls do nothing. The ad stays registered until its destructor runs, so a later Show
// can still report its failure through the event.
void FullScreenAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // A destroyed ad leaves the screen without further events.
  if (net_ && net_->showing_ && net_->showing_->ad.get() == this) net_->showing_.reset();
}

// Once the network is gone this does nothing: no event is raised and onReward is not called.
void FullScreenAd::ShowAd(std::function<void(Reward)> onReward) {
  if (!net_) return;
  net_->Show(this, std::move(onReward));
}

void InterstitialAd::Load(const std::string& unit, const AdRequest&, LoadCallback done) {
  AdNetwork::Get().LoadFullScreen<InterstitialAd>(AdFormat::Interstitial, unit, std::move(done));
}
void RewardedAd::Load(const std::string& unit, const AdRequest&, LoadCallback done) {
  AdNetwork::Get().LoadFullScreen<RewardedAd>(AdFormat::Rewarded, unit, std::move(done));
}
void AppOpenAd::Load(const std::string& unit, const AdRequest&, LoadCallback done) {
  AdNetwork::Get().LoadFullScreen<AppOpenAd>(AdFormat::AppOpen, unit, std::move(done));
}

// ---- banners ----

BannerView::BannerView(std::string unit, AdSize size, AdPosition position)
    : net_(&AdNetwork::Get()), unit_(std::move(unit)), size_(size), position_(position) {
  // Ids start at 1 and come from the same counter as those of full-screen ads.
  id_ = ++net_->nextId_;
  net_->banners_[id_] = this;
}

BannerView::BannerView(std::string unit, AdSize size, int x, int y) : BannerView(std::move(unit), size, AdPosition::Custom) {
  custom_ = {x, y};
}

BannerView::~BannerView() {
  if (net_) net_->banners_.erase(id_);
}

void BannerView::LoadAd(const AdRequest&) {
  if (net_ && !destroyed_) net_->LoadBanner(this);
}
void BannerView::Show() {
  if (destroyed_) return;
  // Only a change from hidden to visible earns another impression; calling Show on a banner
  // already visible adds none. Before loading nothing is due, since a successful load sets the
  // flag itself.
  if (!visible_ && loaded_) impressionDue_ = true;
  visible_ = true;
}
void BannerView::Hide() { visible_ = false; }
// The banner stays in the network's map until its destructor runs, but onScreen() is false from
// here on, and LoadAd and Show do nothing.
void BannerView::Destroy() {
  destroyed_ = true;
  visible_ = false;
}

// Sizes are scaled by dpi / 160, never below 1. A 320x50 banner at 320 dpi is 640x100 pixels; at
// Bottom on a 1080x1920 screen it spans (220, 1820) to (860, 1920).
std::pair<glm::vec2, glm::vec2> BannerView::ScreenRect() const {
  const float density = std::max(1.f, Screen::dpi / 160.f);
  const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  glm::vec2 size(size_.width == AdSize::FullWidth ? screen.x : static_cast<float>(size_.width) * density,
                 static_cast<float>(size_.height) * density);
  // Limiting the size to the screen keeps the offsets below from going negative. A Custom position
  // is taken as given and may reach past an edge.
  size = glm::min(size, screen);
  glm::vec2 at(0.f);
  const float cx = (screen.x - size.x) * 0.5f, right = screen.x - size.x, bottom = screen.y - size.y;
  switch (position_) {
    case AdPosition::Top: at = {cx, 0.f}; break;
    case AdPosition::Bottom: at = {cx, bottom}; break;
    case AdPosition::TopLeft: at = {0.f, 0.f}; break;
    case AdPosition::TopRight: at = {right, 0.f}; break;
    case AdPosition::BottomLeft: at = {0.f, bottom}; break;
    case AdPosition::BottomRight: at = {right, bottom}; break;
    case AdPosition::Center: at = {cx, (screen.y - size.y) * 0.5f}; break;
    case AdPosition::Custom: at = glm::vec2(custom_); break;
  }
  return {at, at + size};
}

// ---- SDK entry points ----

void MobileAds::Initialize(std::function<void(const InitializationStatus*)> done) {
  AdNetwork::Get().Initialize(std::move(done));
}
void MobileAds::SetRequestConfiguration(const RequestConfiguration& config) { AdNetwork::Get().requestConfig_ = config; }
void MobileAds::SetRaiseAdEventsOnMainThread(bool) {}
void MobileAds::SetAppPauseOnBackground(bool) {}

// ---- the network ----

AdNetwork::AdNetwork(Scene&) : rng_(Random::NextU64()) { ServiceConfig::Apply(settings_); }

AdNetwork::~AdNetwork() {
  // The shown ad must go first: if this is its last owner, its destructor erases it from ads_,
  // which would break the loop below if it happened there.
  showing_.reset();
  for (auto& [id, ad] : ads_) ad->net_ = nullptr;
  for (auto& [id, b] : banners_) b->net_ = nullptr;
}

AdNetwork& AdNetwork::Get() { return *Scene::Current()->GetSystem<AdNetwork>(); }

// The assignment replaces all settings, including the overrides applied in the constructor, so
// they are applied again.
void AdNetwork::Configure(const AdNetworkSettings& fromContent) {
  settings_ = fromContent;
  ServiceConfig::Apply(settings_);
}

// Rates at or beyond 0 and 1 are decided without drawing a number, so they leave the random
// sequence where it was.
bool AdNetwork::Roll(double rate) {
  if (rate <= 0) return false;
  if (rate >= 1) return true;
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < rate;
}

ResponseInfo AdNetwork::NewResponse() {
  // Just large enough: "local-" is 6 characters, a 64-bit id at most 20, the dash and four hex
  // digits 5, and the terminator 1, which makes 32.
  char buf[32];
  std::snprintf(buf, sizeof buf, "local-%llu-%04x", static_cast<unsigned long long>(nextId_),
                static_cast<unsigned>(rng_() & 0xffff));
  return {buf};
}

AdValue AdNetwork::NewValue() {
  // In micro units this is 0.001 to 0.05 of the currency.
  return {static_cast<int64_t>(std::uniform_int_distribution<int>(1000, 50000)(rng_)), "USD"};
}

// A call after success gets its own queued answer; calls made during a start join the waiters and
// share its result. After a failed start neither flag is set, so the next call tries again. The
// status pointer is valid only during the callback.
void AdNetwork::Initialize(std::function<void(const InitializationStatus*)> done) {
  if (initialized_) {
    queue_.After(0, [done = std::move(done)] {
      InitializationStatus status;
      status.adapters["local"] = {true, "Ready"};
      if (done) done(&status);
    });
    return;
  }
  initWaiters_.push_back(std::move(done));
  if (initializing_) return;
  initializing_ = true;
  queue_.After(settings_.initLatency, [this] {
    initializing_ = false;
    const bool fails = settings_.initFails;
    initialized_ = !fails;
    InitializationStatus status;
    status.adapters["local"] = {true, "Ready"};
    // The list is moved out before the calls, because a callback may call Initialize again and
    // append to initWaiters_ while this loop runs.
    auto waiters = std::move(initWaiters_);
    initWaiters_.clear();
    for (auto& w : waiters)
      if (w) w(fails ? nullptr : &status);
  });
}

// Called when a load's latency has passed, so connectivity and failure rate count as they are
// then, not at the request. The random roll comes last and is not reached for an empty unit or an
// offline device.
std::optional<AdError> AdNetwork::LoadOutcome(const std::string& unit) {
  if (unit.empty()) return AdError{kInvalidRequest, "local.ads", "Invalid request: the ad unit ID is empty."};
  if (Application::internetReachability() == NetworkReachability::NotReachable)
    return AdError{kNetworkError, "local.ads", "Network error."};
  if (Roll(settings_.failRate)) return AdError{kNoFill, "local.ads", "No fill."};
  return std::nullopt;
}

template <class Ad>
void AdNetwork::LoadFullScreen(AdFormat format, const std::string& unit,
                               std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
  // Requests are recorded at once, including those that fail later.
  loads_.push_back({format, unit, Time::unscaledTime});
  queue_.After(settings_.loadLatency, [this, format, unit, done = std::move(done)] {
    if (auto err = LoadOutcome(unit)) {
      if (done) done(nullptr, err);
      return;
    }
    // The constructor is not public, so std::make_shared could not call it. The ad must be held by
    // a shared_ptr because Show calls shared_from_this.
    std::shared_ptr<Ad> ad(new Ad(this, format, unit));
    ad->id_ = ++nextId_;
    ad->response_ = NewResponse();
    ad->loadedAt_ = Time::unscaledTime;
    ads_[ad->id_] = ad.get();
    // The callback has to keep the pointer: otherwise the ad is destroyed when this task ends, and
    // its destructor takes it out of ads_.
    if (done) done(ad, std::nullopt);
  });
}

void AdNetwork::Forget(FullScreenAd* ad) { ads_.erase(ad->id_); }

// The first matching reason wins. Destroyed and shown ads are ruled out before CanShowAd, so a
// false result there means expiry.
void AdNetwork::Show(FullScreenAd* ad, std::function<void(Reward)> onReward) {
  std::optional<AdError> err;
  if (ad->destroyed_)
    err = AdError{kInternalError, "local.ads", "The ad has been destroyed."};
  else if (ad->shown_)
    err = AdError{kAdReused, "local.ads", "The ad has already been shown."};
  else if (!ad->CanShowAd())
    err = AdError{kInternalError, "local.ads", "The ad has expired."};
  else if (showing_)
    err = AdError{kInternalError, "local.ads", "Another ad is already showing."};
  else if (Roll(settings_.showFailRate))
    err = AdError{kInternalError, "local.ads", "The ad could not be shown."};
  // Queued tasks carry the id, not the pointer, since the ad may be gone when they run.
  const uint64_t id = ad->id_;
  if (err) {
    queue_.After(0, [this, id, e = *err] {
      if (auto it = ads_.find(id); it != ads_.end()) it->second->OnAdFullScreenContentFailed.Invoke(e);
    });
    return;
  }
  // Set only once every check has passed: an ad refused because another was showing, or by the
  // random roll, can be shown again until it expires.
  ad->shown_ = true;
  ShowingAd s;
  // Keeps the ad alive while it shows, even if the caller drops its own pointer.
  s.ad = ad->shared_from_this();
  s.onReward = std::move(onReward);
  s.info.format = ad->format_;
  s.info.adUnitId = ad->unit_;
  s.info.startedAt = Time::unscaledTime;
  s.info.rewarded = ad->format_ == AdFormat::Rewarded;
  s.info.duration = s.info.rewarded ? settings_.rewardedSeconds : settings_.fullScreenSeconds;
  s.info.secondsLeft = s.info.duration;
  showing_ = std::move(s);
  const AdValue value = NewValue();
  queue_.After(0, [this, id, value] {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    FullScreenAd* a = it->second;
    // A listener may release the last reference to the ad, so its id is checked again before each
    // further event.
    a->OnAdFullScreenContentOpened.Invoke();
    if (ads_.count(id)) a->OnAdImpressionRecorded.Invoke();
    if (ads_.count(id)) a->OnAdPaid.Invoke(value);
  });
}

// Closing pays no reward; only Update does that, so closing a rewarded ad before its countdown
// ends forfeits it.
void AdNetwork::CloseShownAd() {
  if (!showing_) return;
  std::shared_ptr<FullScreenAd> ad = std::move(showing_->ad);
  // Cleared before the event so that a listener can show the next ad at once. The local pointer
  // keeps the closed ad alive through the call.
  showing_.reset();
  ad->OnAdFullScreenContentClosed.Invoke();
}

void AdNetwork::ClickShownAd() {
  if (!showing_) return;
  // The copy keeps the ad alive if a click listener destroys it.
  std::shared_ptr<FullScreenAd> ad = showing_->ad;
  ad->OnAdClicked.Invoke();
}

void AdNetwork::LoadBanner(BannerView* view) {
  loads_.push_back({AdFormat::Banner, view->unit_, Time::unscaledTime});
  const uint64_t id = view->id_;
  const std::string unit = view->unit_;
  queue_.After(settings_.loadLatency, [this, id, unit] {
    auto it = banners_.find(id);
    if (it == banners_.end() || it->second->destroyed_) return;
    BannerView* v = it->second;
    if (auto err = LoadOutcome(unit)) {
      v->OnBannerAdLoadFailed.Invoke(*err);
      return;
    }
    // Only success changes loaded_, so a failed reload leaves an earlier ad in place. If the
    // banner is hidden, the impression stays due until it is shown.
    v->loaded_ = true;
    v->response_ = NewResponse();
    v->impressionDue_ = true;
    v->OnBannerAdLoaded.Invoke();
  });
}

std::vector<const BannerView*> AdNetwork::BannersOnScreen() const {
  std::vector<const BannerView*> out;
  for (auto& [id, b] : banners_)
    if (b->onScreen()) out.push_back(b);
  return out;
}

void AdNetwork::ClickBanner(uint64_t bannerId) {
  auto it = banners_.find(bannerId);
  if (it != banners_.end() && it->second->onScreen()) it->second->OnAdClicked.Invoke();
}

void AdNetwork::Update(float) {
  queue_.RunDue();
  // A banner counts an impression when it is on screen after loading or after being shown again.
  std::vector<uint64_t> due;
  for (auto& [id, b] : banners_)
    if (b->impressionDue_ && b->onScreen()) due.push_back(id);
  for (uint64_t id : due) {
    auto it = banners_.find(id);
    if (it == banners_.end()) continue;
    // Cleared before the event, so a listener that hides and shows the banner again makes a new
    // impression due for a later update.
    it->second->impressionDue_ = false;
    it->second->OnAdImpressionRecorded.Invoke();
    it = banners_.find(id);
    if (it != banners_.end()) it->second->OnAdPaid.Invoke(NewValue());
  }
  if (!showing_) return;
  Showing& s = showing_->info;
  // Measured from the start time rather than summed from the frame steps.
  const double elapsed = Time::unscaledTime - s.startedAt;
  s.secondsLeft = std::max(0.0, s.duration - elapsed);
  if (s.rewarded && !s.rewardEarned && s.secondsLeft <= 0) {
    s.rewardEarned = true;
    // Copied because the callback may close or destroy the ad, which resets showing_ and would
    // free the function while it runs. The reference s may dangle afterwards too, so the code
    // below goes back to showing_.
    auto pay = showing_->onReward;
    if (pay) pay(Reward{});
  }
  // With a duration of 30 and autoCloseSeconds of 5 the ad closes itself at 35 seconds; a negative
  // value leaves it open until it is closed by a call.
  if (showing_ && settings_.autoCloseSeconds >= 0 && elapsed >= showing_->info.duration + settings_.autoCloseSeconds)
    CloseShownAd();
}

}  // namespace engine::ads
