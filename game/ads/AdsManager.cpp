/*
 * Puts the game's advertisement requests through shared checks and passes them on to the
 * registered providers. Awake claims the singleton, arms the splash timer and listens for remote
 * configuration. The first loaded event starts advertising, which either waits for OnConsentUser
 * or goes straight to InitializeAds, where the provider component is added and its start is
 * queued. Interstitial shows must also keep a minimum distance from the last full-screen ad, whose
 * time is shared by all three full-screen kinds. LoadSettings fills the fields these steps read,
 * reporting bad entries and carrying on with the rest.
 */
#include "game/ads/AdsManager.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/DataValue.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "game/ads/AdMobAdsProvider.h"
#include "game/ads/AdPacing.h"
#include "game/ads/AdmobRectBanner.h"
#include "game/remoteconfig/RemoteConfigManager.h"

using engine::Log;

namespace {

const char* kNoAccount = "No Account Selected!";

// A provider is known here only by its interface, so a cross-cast looks for the component side of
// the same object. Null, or a provider that is no component, is logged as plain "provider".
std::string ProviderName(IAdsProvider* p) {
  if (auto* c = dynamic_cast<engine::Component*>(p)) return c->TypeName();
  return "provider";
}

// Matches the text exactly, case included. A missing key keeps current silently; unknown text
// keeps it too but records an error that lists the accepted names, so "top" for bannerPlacement
// reports "unknown value 'top' (one of Top, Bottom)".
template <class E>
E ReadEnum(engine::DataReader& r, const engine::DataValue& doc, const char* key, E current,
           std::initializer_list<std::pair<const char*, E>> names) {
  if (!doc.Has(key)) return current;
  const std::string text = r.String(doc, key, "");
  std::string all;
  for (auto& [name, value] : names) {
    if (text == name) return value;
    all += (all.empty() ? "" : ", ") + std::string(name);
  }
  r.Error(key, "unknown value '" + text + "' (one of " + all + ")");
  return current;
}

// The list read replaces current as a whole instead of adding to it. Elements that are not text
// are reported by index and left out, so ["a", 5, "b"] gives two ids and "b" moves up to index 1.
// An empty array clears the list.
std::vector<std::string> ReadIds(engine::DataReader& r, const engine::DataValue& doc, const char* key,
                                 std::vector<std::string> current) {
  if (!doc.Has(key)) return current;
  const engine::DataValue& list = r.Array(doc, key, "");
  if (!list.IsArray()) return current;
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const engine::DataValue& e = list.AsArray()[i];
    if (e.IsString())
      out.push_back(e.AsString());
    else
      r.Error(engine::DataReader::Index(key, i), "expected text");
  }
  return out;
}

// A number of obj within [lo, hi]; out of range it is reported and current kept.
double ReadNumber(engine::DataReader& r, const engine::DataValue& obj, const char* section, const char* key, double lo,
                  double hi, double current) {
  // An absent key comes back as current and goes through the same range test. Both ends are
  // allowed: failRate takes 0 and 1, while 1.5 is reported and dropped.
  const double v = r.OptNumber(obj, key, section, current);
  if (v >= lo && v <= hi) return v;
  r.CheckRange(v, lo, hi, engine::DataReader::Join(section, key));
  return current;
}

// An http(s) address, or empty for none.
std::string ReadLink(engine::DataReader& r, const engine::DataValue& doc, const char* key, const std::string& current) {
  const std::string v = r.OptString(doc, key, "", current);
  if (v.empty() || v.rfind("https://", 0) == 0 || v.rfind("http://", 0) == 0) return v;
  r.Error(key, "expected an http:// or https:// address");
  return current;
}

// [x, y]; anything else is reported (what r.Array does not report itself) and current kept.
glm::vec2 ReadPoint(engine::DataReader& r, const engine::DataValue& doc, const char* key, const char* expected,
                    glm::vec2 current) {
  if (!doc.Has(key)) return current;
  const engine::DataValue& p = r.Array(doc, key, "");
  // The size is tested before the elements are indexed, so a shorter array is never read past its
  // end.
  if (p.IsArray() && p.size() == 2 && p.AsArray()[0].IsNumber() && p.AsArray()[1].IsNumber())
    return {static_cast<float>(p.AsArray()[0].AsNumber()), static_cast<float>(p.AsArray()[1].AsNumber())};
  if (p.IsArray()) r.Error(key, expected);
  return current;
}

// The stand-in ad network's timings and failures ("network"): its defaults where absent.
engine::AdNetworkSettings ReadNetwork(engine::DataReader& r, const engine::DataValue& doc) {
  // Starts from fresh defaults, not from an earlier configuration, so a value that a newly loaded
  // file leaves out goes back to its default.
  engine::AdNetworkSettings net;
  if (!doc.Has("network")) return net;
  const engine::DataValue& n = r.Object(doc, "network", "");
  net.initLatency = ReadNumber(r, n, "network", "initSeconds", 0, 60, net.initLatency);
  net.initFails = r.OptBool(n, "initFails", "network", net.initFails);
  net.loadLatency = ReadNumber(r, n, "network", "loadSeconds", 0, 600, net.loadLatency);
  net.failRate = ReadNumber(r, n, "network", "failRate", 0, 1, net.failRate);
  net.showFailRate = ReadNumber(r, n, "network", "showFailRate", 0, 1, net.showFailRate);
  net.fullScreenSeconds = ReadNumber(r, n, "network", "fullScreenSeconds", 0, 600, net.fullScreenSeconds);
  net.rewardedSeconds = ReadNumber(r, n, "network", "rewardedSeconds", 0, 600, net.rewardedSeconds);
  net.expirySeconds = ReadNumber(r, n, "network", "expirySeconds", 1, 1e7, net.expirySeconds);
  // Unlike the other timings here, this range reaches below zero, down to -1.
  net.autoCloseSeconds = ReadNumber(r, n, "network", "autoCloseSeconds", -1, 600, net.autoCloseSeconds);
  return net;
}

// The stand-in consent service ("consent"): its defaults where absent.
engine::ConsentSettings ReadConsent(engine::DataReader& r, const engine::DataValue& doc) {
  engine::ConsentSettings consent;
  if (!doc.Has("consent")) return consent;
  const engine::DataValue& c = r.Object(doc, "consent", "");
  consent.regionRequiresForm = r.OptBool(c, "regionRequiresForm", "consent", consent.regionRequiresForm);
  consent.latency = ReadNumber(r, c, "consent", "seconds", 0, 60, consent.latency);
  consent.updateError = r.OptString(c, "updateError", "consent", consent.updateError);
  consent.formError = r.OptString(c, "formError", "consent", consent.formError);
  return consent;
}

}  // namespace

// ---- creation and scene switching ----

void AdsManager::Awake() {
  // A second manager, for example from a scene that is loaded again, removes itself and returns
  // before subscribing. Its subscribed_ stays false, so OnDestroy does not remove listeners with
  // tokens it never received.
  if (Instance && Instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  // The splash timer, the provider and the panels all hang on this object, so it has to outlive
  // the scene that LoadScene replaces.
  engine::DontDestroyOnLoad(gameObject());
  LoadMainScene();
  // The listeners hold a Ref and test it before use, so an event that arrives after the manager is
  // gone does nothing.
  engine::Ref<AdsManager> self(this);
  loadedToken_ = RemoteConfigManager::FirebaseRemoteConfigLoadedEvent.AddListener([self](engine::RemoteConfigClient* c) {
    if (self) self->OnRemoteConfigLoaded(c);
  });
  updatedToken_ = RemoteConfigManager::FirebaseRemoteConfigUpdatedEvent.AddListener([self](engine::RemoteConfigClient* c) {
    if (self) self->OnRemoteConfigUpdated(c);
  });
  subscribed_ = true;
}

void AdsManager::OnDestroy() {
  if (!subscribed_) return;
  RemoteConfigManager::FirebaseRemoteConfigLoadedEvent.RemoveListener(loadedToken_);
  RemoteConfigManager::FirebaseRemoteConfigUpdatedEvent.RemoveListener(updatedToken_);
  subscribed_ = false;
}

// Invoke names its target by text, so each name this class passes to Invoke needs a branch here;
// the rest go to the base class. Renaming one of these methods means changing the text here and in
// the Invoke and CancelInvoke calls.
bool AdsManager::OnInvoke(std::string_view method) {
  if (method == "LoadScene") {
    LoadScene();
  } else if (method == "ShowInternetConnectivityPanel") {
    ShowInternetConnectivityPanel();
  } else {
    return engine::Behaviour::OnInvoke(method);
  }
  return true;
}

// Arms the splash timer at most once. With the switch disabled no timer is set, yet the flag still
// is, so later calls return at once either way.
void AdsManager::LoadMainScene() {
  if (_checkSceneIsAlreadyInLoading) return;
  _checkSceneIsAlreadyInLoading = true;
  if (splashSceneSwitch == SplashSceneSwitcher::Enable) Invoke("LoadScene", splashSceneSwitchTime);
}

void AdsManager::LoadScene() {
  // The timer and the launch ad's close may both come; the switch happens once.
  if (isSceneSwitchedForAppOpen) return;
  Log::Info("Next Scene Loaded...");
  // Index 1 needs at least two scenes. With fewer, the current scene stays, but the rest of the
  // switch still runs and counts as done.
  if (engine::SceneManager::sceneCount() > 1) engine::SceneManager::LoadScene(1);
  isSceneSwitchedForAppOpen = true;
  // The component exists only once InitializeAds has run. If the timer comes first, for instance
  // while consent is awaited, this step is skipped.
  if (auto* provider = GetComponent<AdMobAdsProvider>()) provider->LoadAdsPlacements();
  if (internetConnectivityPanelPrefab && !_internetConnectivityPanel) {
    _internetConnectivityPanel = engine::Instantiate(internetConnectivityPanelPrefab.get(), transform());
    _internetConnectivityPanel->name = "InternetConnectivityPanel";
    // The notice's own button puts it away.
    if (auto* ok = _internetConnectivityPanel->GetComponentInChildren<engine::Button>(true)) {
      // The click handler captures the panel alone and checks that it still exists, so it does not
      // depend on the manager.
      engine::Ref<engine::GameObject> panel(_internetConnectivityPanel.get());
      ok->onClick.AddListener([panel] {
        if (panel) panel->SetActive(false);
      });
    }
  }
}

// Brings the switch forward when the launch ad closes. With a timer of 10 s and a close at 4 s,
// the scene changes at 4 s and the pending timer is cancelled.
void AdsManager::LoadSceneOnAppOpenCloseOnStart() {
  if (splashSceneSwitch != SplashSceneSwitcher::Enable) return;
  CancelInvoke("LoadScene");
  LoadScene();
}

// ---- remote configuration ----

void AdsManager::OnRemoteConfigLoaded(engine::RemoteConfigClient* config) {
  FirebaseRemoteConfigObject = config;
  // SetNetworkValues starts advertising as its last step, so the remote network and banner types
  // are in place before a provider is created.
  SetNetworkValues(config, true);
  ReadOfflineSwitch(config);
}

void AdsManager::OnRemoteConfigUpdated(engine::RemoteConfigClient* config) {
  FirebaseRemoteConfigObject = config;
  // Passing false applies the new values without starting advertising, which is left to the loaded
  // event.
  SetNetworkValues(config, false);
  ReadOfflineSwitch(config);
}

// A null config is accepted: the network types keep their values, the banner type becomes Banner,
// and advertising still starts if initialize is true.
void AdsManager::SetNetworkValues(engine::RemoteConfigClient* config, bool initialize) {
  if (config) {
    auto network = [&](const std::string& key, NetworkType& into) {
      const engine::ConfigValue v = config->GetValue(key);
      // Only a value that came from the server counts; a missing or built-in one leaves the field
      // alone. The test for 0 or 1 below guards the cast, so a remote 7 never reaches the enum.
      if (v.Source() != engine::ValueSource::RemoteValue) return;
      const int64_t n = v.LongValue();
      if (n == 0 || n == 1) into = static_cast<NetworkType>(n);
    };
    network(bannerRemoteConfigId, bannerNetworkType);
    network(interstitialRemoteConfigId, interstitialNetworkType);
    network(rewardRemoteConfigId, rewardedNetworkType);
    network(appOpenRemoteConfigId, appOpenNetworkType);
    const engine::ConfigValue adaptive = config->GetValue(adaptiveBannerRemoteConfigId);
    // The banner type is not kept the way the network types are: anything other than a remote true
    // sets it back to Banner, even if it was Adaptive before.
    bannerType = adaptive.Source() == engine::ValueSource::RemoteValue && adaptive.BooleanValue() ? BannerType::Adaptive
                                                                                                    : BannerType::Banner;
  } else {
    bannerType = BannerType::Banner;
  }
  if (initialize) InitializingAds();
}

void AdsManager::ReadOfflineSwitch(engine::RemoteConfigClient* config) {
  if (!config) return;
  const engine::ConfigValue v = config->GetValue(internetConnectivity);
  // As with the network types, a value that is not remote leaves the switch as it was.
  if (v.Source() == engine::ValueSource::RemoteValue) internetConnectivityState = v.BooleanValue();
}

// ---- starting advertising ----

void AdsManager::InitializingAds() {
  // Every failed fetch announces a load again; advertising starts from the first one only, so
  // retries never stack consent dialogs or scene-switch hooks.
  if (initializingStarted_) return;
  initializingStarted_ = true;
  isReadyToShowAppOpen = true;
  if (!appOpenCloseHooked_) {
    appOpenCloseHooked_ = true;
    engine::Ref<AdsManager> self(this);
    // Hooked up before any provider is created below, so the listener is in place however early
    // the launch ad closes.
    OnLoadSceneOnAppOpenCloseOnStart.AddListener([self] {
      if (self) self->LoadSceneOnAppOpenCloseOnStart();
    });
  }
  // With nothing stored the lookup gives 0 and the dialog is due. OnConsentUser stores 1, so later
  // starts go past this branch.
  if (userConsent == UserConsent::ShowConsent && engine::PreferenceStore::Instance().GetInt(kConsentPref, 0) <= 0) {
    if (!consentDialogue) Log::Error("AdsManager : consent is required but no consent dialog is set; ads stay off");
    if (consentDialogue && !_consentDialogueInstance) {
      _consentDialogueInstance = engine::Instantiate(consentDialogue.get(), transform());
      _consentDialogueInstance->name = "ConsentDialogue";
      _consentDialogueInstance->SetActive(true);
    }
    // Returns whether or not a dialog could be created; the start is then left to OnConsentUser.
    // initializingStarted_ is already set, so another loaded event does not come back here.
    return;
  }
  InitializeAds();
}

// Reached both from the direct start and from the consent answer. The flag keeps a second call
// from adding another provider component and running a second start coroutine.
void AdsManager::InitializeAds() {
  if (_isAllAdsProviderAdded) return;
  auto* provider = gameObject()->AddComponent<AdMobAdsProvider>();
  // The list holds a bare pointer. The provider is a component on the manager's own object, so
  // removing it separately would also require taking it out of the list.
  _adsProviders.push_back(provider);
  _isAllAdsProviderAdded = true;
  StartCoroutine(InitializeProvidersInTurn());
}

// Starts the first provider at once and leaves three seconds before each further one, so a second
// would start at about 3 s. The wait runs in real time, so a paused game does not stretch it.
engine::Coroutine AdsManager::InitializeProvidersInTurn() {
  // The index and size are read again after each wait, so a provider added meanwhile is still
  // picked up and a grown vector leaves no stale iterator behind.
  for (std::size_t i = 0; i < _adsProviders.size(); ++i) {
    _adsProviders[i]->Initialize();
    co_await engine::WaitRealtime(3.0);
  }
}

// Status 0 stores nothing and starts nothing, so the question stays open for the next start; any
// other value counts as consent. A missing account also returns before storing, so the answer is
// not remembered in that case either.
void AdsManager::OnConsentUser(int consentStatus, int userAge) {
  if (consentStatus == 0) return;
  if (AccountMissing()) return;
  engine::PreferenceStore::Instance().SetInt(kConsentPref, 1);
  _userAge = userAge;
  InitializeAds();
}

// ---- facade ----

bool AdsManager::AccountMissing(bool log) const {
  if (accountName != Account::None) return false;
  if (log) Log::Info(kNoAccount);
  return true;
}

// No scene, or a scene without the network system, counts as nothing on screen, so callers need no
// null test of their own.
bool AdsManager::fullScreenAdOnScreen() const {
  auto* scene = engine::Scene::Current();
  auto* net = scene ? scene->FindSystem<engine::ads::AdNetwork>() : nullptr;
  return net && net->showing();
}

// Quiet counterpart of HoldBackShow for availability checks. It leaves out the busy test, so an
// interstitial can count as available and still be held back while the player is paying.
bool AdsManager::fullScreenAdHeldBack() const {
  return fullScreenAdOnScreen() ||
         engine::Time::unscaledTime - lastFullScreenAdAt_ < static_cast<double>(fullScreenAdMinInterval);
}

// Stops at the first reason found and logs only that one. True means the caller must not show.
bool AdsManager::HoldBackShow(const std::string& kind, const std::string& placement) const {
  const std::string what = "Ads: " + kind + (placement.empty() ? "" : " '" + placement + "'");
  if (fullScreenAdOnScreen()) {
    Log::Info(what + " not shown: another full-screen ad is on screen");
    return true;
  }
  // Unscaled time keeps running while the game is paused. With an interval of 30 and the last ad
  // at 100, a request at 120 is held back because 20 is below 30; one at 130 passes, since 30 is
  // not.
  const double since = engine::Time::unscaledTime - lastFullScreenAdAt_;
  if (since < static_cast<double>(fullScreenAdMinInterval)) {
    // Only the two numbers go through the fixed buffer. The placement, whose length is up to the
    // caller, is joined as a string outside it.
    char text[160];
    std::snprintf(text, sizeof text, " held back: %.1f s since the last full-screen ad, fullScreenAdMinInterval is %g s",
                  since, static_cast<double>(fullScreenAdMinInterval));
    Log::Info(what + text);
    return true;
  }
  if (holdFullScreenWhileBusy) {
    // Reached only when the screen and interval tests have passed, so the scene is not searched
    // for the player's flags before then.
    const PlayerActivity activity = CurrentPlayerActivity();
    if (activity.busy()) {
      Log::Info(what + " held back while the player is " + activity.Describe());
      return true;
    }
  }
  return false;
}

// Called only after a provider has reported a successful show, so a failed attempt does not start
// the interval. Rewarded ads restart it too: an interstitial has to wait after one.
void AdsManager::NoteFullScreenAdShown() {
  lastFullScreenAdAt_ = engine::Time::unscaledTime;
  if (onFullScreenAdShown) onFullScreenAdShown();
}

// The first provider with an ad ready gets the single attempt. A request that is held back, or
// finds no ad ready, returns without calling any of the three callbacks, so callers must not wait
// for one.
void AdsManager::ShowInterstitial(AdCallback onComplete, AdCallback onSkipped, AdCallback onFailed,
                                  const std::string& placement) {
  if (AccountMissing() || HoldBackShow("interstitial", placement)) return;
  for (IAdsProvider* p : _adsProviders) {
    if (!p->CheckInterstitialIsAvailable()) continue;
    if (p->ShowInterstitialAd(onComplete, onSkipped, onFailed)) NoteFullScreenAdShown();
    // Leaves after one attempt even if it failed; a later provider is not tried for the same
    // request.
    return;
  }
}

// Takes the same path as ShowInterstitial with the static ads. Both kinds share one interval, so
// showing either holds back the other.
void AdsManager::ShowStaticInterstitial(AdCallback onComplete, AdCallback onSkipped, AdCallback onFailed,
                                        const std::string& placement) {
  if (AccountMissing() || HoldBackShow("static interstitial", placement)) return;
  for (IAdsProvider* p : _adsProviders) {
    if (!p->CheckStaticInterstitialIsAvailable()) continue;
    if (p->ShowStaticInterstitialAd(onComplete, onSkipped, onFailed)) NoteFullScreenAdShown();
    return;
  }
}

// Does not go through HoldBackShow, so neither the interval nor a busy player delays a rewarded
// ad. An ad already on screen, no ad ready and a failed show all end at the no-reward panel; a
// missing account returns without it.
void AdsManager::ShowRewardAd(AdCallback onComplete, AdCallback onSkipped, AdCallback onFailed, const std::string&) {
  if (AccountMissing()) return;
  for (IAdsProvider* p : _adsProviders) {
    if (fullScreenAdOnScreen()) break;
    if (!p->CheckRewardIsAvailable()) continue;
    if (p->ShowRewardedAd(onComplete, onSkipped, onFailed)) {
      NoteFullScreenAdShown();
      return;
    }
    break;
  }
  ShowNoRewardPanel();
}

// Makes a new copy for each call and destroys it after 1.5 s, so no reference is kept. Two calls
// 0.5 s apart leave both panels up together for about a second. Without a prefab nothing appears.
void AdsManager::ShowNoRewardPanel() {
  if (!noRewardAdPanel) return;
  engine::GameObject* panel = engine::Instantiate(noRewardAdPanel.get(), transform());
  panel->name = "NoRewardAdPanel";
  panel->SetActive(true);
  engine::Destroy(panel, 1.5);
}

bool AdsManager::CheckInterstitialIsAvailable() {
  // A loaded ad still counts as unavailable while the interval runs or another ad is on screen.
  if (AccountMissing(false) || fullScreenAdHeldBack()) return false;
  for (IAdsProvider* p : _adsProviders)
    if (p->CheckInterstitialIsAvailable()) return true;
  return false;
}

bool AdsManager::CheckStaticInterstitialIsAvailable() {
  if (AccountMissing(false) || fullScreenAdHeldBack()) return false;
  for (IAdsProvider* p : _adsProviders)
    if (p->CheckStaticInterstitialIsAvailable()) return true;
  return false;
}

// Follows ShowRewardAd in ignoring the interval, so a reward can be offered as soon as an
// interstitial has closed.
bool AdsManager::CheckRewardIsAvailable() {
  if (AccountMissing() || fullScreenAdOnScreen()) return false;
  for (IAdsProvider* p : _adsProviders)
    if (p->CheckRewardIsAvailable()) return true;
  return false;
}

bool AdsManager::RectBannerMarkerActive() const {
  // An inactive parent also makes this false, so a marker on a hidden screen does not bring the
  // rectangle banner along.
  return AdmobRectBanner::Instance && AdmobRectBanner::Instance->gameObject()->activeInHierarchy();
}

// Unlike the full-screen shows, this asks every provider with the same callbacks and ignores what
// each returns.
void AdsManager::ShowBanner(AdCallback onComplete, AdCallback onSkipped, AdCallback onFailed) {
  if (AccountMissing()) return;
  for (IAdsProvider* p : _adsProviders) {
    Log::Info("AdsManager : Showing Banner Ad... " + ProviderName(p));
    p->ShowBannerAd(onComplete, onSkipped, onFailed);
  }
  if (RectBannerMarkerActive()) ShowRectBanner();
}

void AdsManager::HideBanner() {
  if (AccountMissing()) return;
  for (IAdsProvider* p : _adsProviders) p->HideBanner();
  if (RectBannerMarkerActive()) HideRectBanner();
}

void AdsManager::ShowHideBanner() {
  if (AccountMissing()) return;
  for (IAdsProvider* p : _adsProviders) p->ShowHideBanner();
}

void AdsManager::DestroyBanner() {
  if (AccountMissing()) return;
  for (IAdsProvider* p : _adsProviders) p->DestroyBanner();
  Log::Info("Destroy Banner");
}

// The order matters: the old banner goes first, then the placement changes, so the show that
// follows already runs with the new position. ShowBannerAtBottom keeps the same order.
void AdsManager::ShowBannerAtTop() {
  DestroyBanner();
  bannerPlacement = BannerPlacement::Top;
  ShowBanner();
}

void AdsManager::ShowBannerAtBottom() {
  DestroyBanner();
  bannerPlacement = BannerPlacement::Bottom;
  ShowBanner();
}

// The argument is the provider to leave out; null leaves out none. Outside AutoInitialize nothing
// is loaded.
void AdsManager::LoadBannerAd(IAdsProvider* adProvider) {
  for (IAdsProvider* p : _adsProviders) {
    if (p == adProvider) {
      Log::Info("discarding the banner for  : " + ProviderName(p));
      continue;
    }
    if (bannerInitState == BannerInitState::AutoInitialize) p->LoadBannerAD();
  }
}

// Asks about the other providers only, so a sole provider that passes itself gets false.
bool AdsManager::CheckBannerIsAvailable(IAdsProvider* adProvider) {
  for (IAdsProvider* p : _adsProviders)
    if (p != adProvider && p->CheckBannerIsAvailable()) return true;
  return false;
}

// Goes to the concrete component instead of the provider list, so a call before InitializeAds has
// added it ends in the error below.
void AdsManager::ShowRectBanner() {
  auto* provider = GetComponent<AdMobAdsProvider>();
  if (!provider) {
    Log::Error("AdsManager : the advertising provider is missing, no rectangle banner to show");
    return;
  }
  provider->ShowRectBanner();
}

void AdsManager::HideRectBanner() {
  // An inactive manager returns quietly, before a missing provider could be logged as an error.
  if (!gameObject()->activeInHierarchy()) return;
  auto* provider = GetComponent<AdMobAdsProvider>();
  if (!provider) {
    Log::Error("AdsManager : the advertising provider is missing, no rectangle banner to hide");
    return;
  }
  provider->HideRectBanner();
}

// Looks at the connection once per call and does not keep watching it. The notice follows a second
// later without a second look.
void AdsManager::CheckInternetConnectionStatus() {
  if (internetConnectivityState &&
      engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
    Invoke("ShowInternetConnectivityPanel", 1.0);
}

void AdsManager::ShowInternetConnectivityPanel() {
  // The panel exists only after LoadScene has built it; before that this does nothing.
  if (_internetConnectivityPanel) _internetConnectivityPanel->SetActive(true);
}

// ---- settings ----

bool AdsManager::LoadSettings(const std::string& path, std::string* error) {
  engine::DataReader r(path);
  auto doc = r.LoadFile(path);
  if (doc && !doc->IsObject()) r.Error("", "expected an object");
  if (doc && doc->IsObject()) {
    const engine::DataValue& d = *doc;
    accountName = ReadEnum(r, d, "accountName", accountName,
                           {{"GooglePlay", Account::GooglePlay},
                            {"AppStore", Account::AppStore},
                            {"Amazon", Account::Amazon},
                            {"None", Account::None}});
    admobBannerID = r.OptString(d, "admobBannerID", "", admobBannerID);
    admobRectBannerID = r.OptString(d, "admobRectBannerID", "", admobRectBannerID);
    admobInterstitialID = ReadIds(r, d, "admobInterstitialID", admobInterstitialID);
    admobStaticInterstitialID = ReadIds(r, d, "admobStaticInterstitialID", admobStaticInterstitialID);
    admobRewardedID = ReadIds(r, d, "admobRewardedID", admobRewardedID);
    admobNativeID = r.OptString(d, "admobNativeID", "", admobNativeID);
    admobAppOpenID = ReadIds(r, d, "admobAppOpenID", admobAppOpenID);
    admobAdPlacement = ReadEnum(r, d, "admobAdPlacement", admobAdPlacement,
                                {{"AppOpenPlacement", AdmobAdPlacements::AppOpenPlacement},
                                 {"RewardedPlacement", AdmobAdPlacements::RewardedPlacement},
                                 {"AllPlacements", AdmobAdPlacements::AllPlacements},
                                 {"None", AdmobAdPlacements::None}});
    admobRectBannerPlacement = ReadEnum(r, d, "admobRectBannerPlacement", admobRectBannerPlacement,
                                        {{"TopLeft", AdmobRectBannerPlacement::TopLeft},
                                         {"TopCenter", AdmobRectBannerPlacement::TopCenter},
                                         {"TopRight", AdmobRectBannerPlacement::TopRight},
                                         {"Center", AdmobRectBannerPlacement::Center},
                                         {"BottomLeft", AdmobRectBannerPlacement::BottomLeft},
                                         {"BottomCenter", AdmobRectBannerPlacement::BottomCenter},
                                         {"BottomRight", AdmobRectBannerPlacement::BottomRight},
                                         {"Custom", AdmobRectBannerPlacement::Custom}});
    admobRectBannerCustomPosition =
        ReadPoint(r, d, "admobRectBannerCustomPosition", "expected [x, y] in pixels", admobRectBannerCustomPosition);
    enableAdmobTestAds = r.OptBool(d, "enableAdmobTestAds", "", enableAdmobTestAds);
    bannerInitState = ReadEnum(r, d, "bannerInitState", bannerInitState,
                               {{"AutoInitialize", BannerInitState::AutoInitialize},
                                {"ManualInitialize", BannerInitState::ManualInitialize},
                                {"Disable", BannerInitState::Disable}});
    bannerPlacement = ReadEnum(r, d, "bannerPlacement", bannerPlacement,
                               {{"Top", BannerPlacement::Top}, {"Bottom", BannerPlacement::Bottom}});
    splashSceneSwitch = ReadEnum(r, d, "splashSceneSwitch", splashSceneSwitch,
                                 {{"Enable", SplashSceneSwitcher::Enable}, {"Disable", SplashSceneSwitcher::Disable}});
    const int switchTime = r.OptInt(d, "splashSceneSwitchTime", "", splashSceneSwitchTime);
    // Both ends count as valid, so 600 is taken while 601 is reported and the previous time stays.
    if (switchTime >= 0 && switchTime <= 600)
      splashSceneSwitchTime = switchTime;
    else
      r.CheckRange(switchTime, 0, 600, "splashSceneSwitchTime");
    userConsent = ReadEnum(r, d, "userConsent", userConsent,
                           {{"ShowConsent", UserConsent::ShowConsent}, {"None", UserConsent::None}});
    // The override is optional: unset leaves the file's choice, while true or false replaces it.
    // It has to come after the file's value is read, or that value would overwrite it.
    if (auto dialog = engine::ServiceConfig::Overrides().consentDialog)
      userConsent = *dialog ? UserConsent::ShowConsent : UserConsent::None;
    privacyPolicyLink = ReadLink(r, d, "privacyPolicyLink", privacyPolicyLink);
    termOfUseLink = ReadLink(r, d, "termOfUseLink", termOfUseLink);
    // A value of 0 switches the spacing off, since the elapsed time is not below 0.
    fullScreenAdMinInterval =
        static_cast<float>(ReadNumber(r, d, "", "fullScreenAdMinInterval", 0, 3600, fullScreenAdMinInterval));
    holdFullScreenWhileBusy = r.OptBool(d, "holdFullScreenWhileBusy", "", holdFullScreenWhileBusy);
    if (d.Has("testAdUnits")) {
      const engine::DataValue& t = r.Object(d, "testAdUnits", "");
      testBannerID = r.OptString(t, "banner", "testAdUnits", testBannerID);
      testRectBannerID = r.OptString(t, "rectBanner", "testAdUnits", testRectBannerID);
      testInterstitialID = r.OptString(t, "interstitial", "testAdUnits", testInterstitialID);
      testRewardedID = r.OptString(t, "rewarded", "testAdUnits", testRewardedID);
      testAppOpenID = r.OptString(t, "appOpen", "testAdUnits", testAppOpenID);
    }
    // Both services are configured even if other entries had errors. A file without their sections
    // passes plain defaults.
    engine::ads::AdNetwork::Get().Configure(ReadNetwork(r, d));
    engine::ConsentService::Get().Configure(ReadConsent(r, d));
  }
  if (r.ok()) return true;
  Log::Error("Ad settings: " + r.ErrorText());
  // The caller's string is optional and is left untouched on success.
  if (error) *error = r.ErrorText();
  return false;
}

// Hands the fields to the visitor under text names, base class first, so renaming a member does
// not change its name there. Run-time bookkeeping such as initializingStarted_, subscribed_ and
// lastFullScreenAdAt_ is not passed on.
void AdsManager::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("admobBannerID", admobBannerID);
  v("admobRectBannerID", admobRectBannerID);
  v("admobInterstitialID", admobInterstitialID);
  v("admobStaticInterstitialID", admobStaticInterstitialID);
  v("admobRewardedID", admobRewardedID);
  v("admobNativeID", admobNativeID);
  v("admobAppOpenID", admobAppOpenID);
  v("admobAdPlacement", admobAdPlacement);
  v("admobRectBannerPlacement", admobRectBannerPlacement);
  v("admobRectBannerCustomPosition", admobRectBannerCustomPosition);
  v("enableAdmobTestAds", enableAdmobTestAds);
  v("accountName", accountName);
  v("bannerInitState", bannerInitState);
  v("bannerPlacement", bannerPlacement);
  v("bannerType", bannerType);
  v("bannerNetworkType", bannerNetworkType);
  v("interstitialNetworkType", interstitialNetworkType);
  v("rewardedNetworkType", rewardedNetworkType);
  v("appOpenNetworkType", appOpenNetworkType);
  v("isReadyToShowAppOpen", isReadyToShowAppOpen);
  v("isSceneSwitchedForAppOpen", isSceneSwitchedForAppOpen);
  v("_checkSceneIsAlreadyInLoading", _checkSceneIsAlreadyInLoading);
  v("splashSceneSwitch", splashSceneSwitch);
  v("splashSceneSwitchTime", splashSceneSwitchTime);
  v("noRewardAdPanel", noRewardAdPanel);
  v("userConsent", userConsent);
  v("consentDialogue", consentDialogue);
  v("privacyPolicyLink", privacyPolicyLink);
  v("termOfUseLink", termOfUseLink);
  v("_userAge", _userAge);
  v("_isAllAdsProviderAdded", _isAllAdsProviderAdded);
  v("internetConnectivityState", internetConnectivityState);
  v("internetConnectivityPanelPrefab", internetConnectivityPanelPrefab);
  v("_internetConnectivityPanel", _internetConnectivityPanel);
  v("fullScreenAdMinInterval", fullScreenAdMinInterval);
  v("holdFullScreenWhileBusy", holdFullScreenWhileBusy);
}
