/*
 * Drives the fetch, activate and announce cycle for remote values. The analytics event starts a
 * fetch, and FetchComplete then either activates the new data and raises the loaded event, or
 * announces what is available and schedules a retry. After the first successful activation a
 * listener for live updates is added, and its updates are activated and announced through a
 * separate event. Callbacks hold a Ref and test it, since each may run after the component is
 * destroyed.
 */
#include "game/remoteconfig/RemoteConfigManager.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataValue.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/analytics/AnalyticsManager.h"

void RemoteConfigManager::Awake() {
  // A duplicate destroys its whole object and returns before subscribing, so one component at a
  // time drives the fetches.
  if (instance && instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  engine::Ref<RemoteConfigManager> self(this);
  initToken_ = AnalyticsManager::OnFirebaseInitialized.AddListener([self] {
    if (self) self->InitializeRemoteConfig();
  });
}

void RemoteConfigManager::OnDestroy() {
  // A duplicate never subscribed, so its initToken_ is still 0 and must not be used to remove a
  // listener.
  if (instance.get() != this) return;
  AnalyticsManager::OnFirebaseInitialized.RemoveListener(initToken_);
  // The client is touched only if a live listener was added and a current scene still exists.
  if (listening_ && engine::Scene::Current()) {
    engine::RemoteConfigClient::DefaultInstance().RemoveOnConfigUpdateListener(updateToken_);
    listening_ = false;
  }
}

void RemoteConfigManager::Log(std::string_view msg) const {
  if (enableRemoteConfigLogs) engine::Log::Info(msg);
}

void RemoteConfigManager::InitializeRemoteConfig() {
  Log("Remote Config: Initializing Remote Config...");
  FetchDataAsync();
}

void RemoteConfigManager::FetchDataAsync() {
  Log("Remote Config: Fetching data...");
  engine::Ref<RemoteConfigManager> self(this);
  engine::RemoteConfigClient::DefaultInstance().FetchAsync(0.0, [self](const engine::FetchTask& task) {
    if (self) self->FetchComplete(task);
  });
}

void RemoteConfigManager::FetchComplete(const engine::FetchTask& task) {
  if (!task.IsCompleted) {
    engine::Log::Error("Remote Config: Retrieval hasn't finished.");
    return;
  }
  auto& client = engine::RemoteConfigClient::DefaultInstance();
  // Set before the branches because both the success path and the fallback hand this pointer to
  // listeners.
  _remoteConfig = &client;
  auto& prefs = engine::PreferenceStore::Instance();
  if (client.Info().lastFetchStatus == engine::LastFetchStatus::Success) {
    engine::Ref<RemoteConfigManager> self(this);
    // Fetched values are announced from inside this callback, after activation, so listeners don't
    // read the client too early.
    client.ActivateAsync([self](bool) {
      if (!self) return;
      auto& c = engine::RemoteConfigClient::DefaultInstance();
      self->Log("Remote Config: Remote data loaded and ready for use. Last fetch time " + c.Info().FetchTimeText() + ".");
      // Records that an activation has happened. When a later fetch fails, the value 1 makes
      // FetchComplete announce the client instead of null.
      engine::PreferenceStore::Instance().SetInt(FirebaseRemoteConfigPref, 1);
      FirebaseRemoteConfigLoadedEvent.Invoke(self->_remoteConfig);
      // self is tested again because a listener of the event just raised may have destroyed this
      // component. listening_ keeps repeated successful fetches from adding a second update
      // listener.
      if (self && !self->listening_) {
        self->listening_ = true;
        self->updateToken_ = c.AddOnConfigUpdateListener([self](const engine::ConfigUpdate& u) {
          if (self) self->OnConfigUpdated(u);
        });
      }
    });
    return;
  }
  // The fetch failed. With the preference at 1 listeners get the client and its earlier values;
  // with the default 0 they get null.
  if (prefs.GetInt(FirebaseRemoteConfigPref, 0) == 1) {
    Log("Remote Config: Data loaded from previous state...");
    FirebaseRemoteConfigLoadedEvent.Invoke(_remoteConfig);
  } else {
    Log("Remote Config: Data not loaded or not available yet...");
    FirebaseRemoteConfigLoadedEvent.Invoke(nullptr);
  }
  // One retry chain at a time, however the fetch was started.
  if (!retryPending_) StartCoroutine(RetryLater());
}

engine::Coroutine RemoteConfigManager::RetryLater() {
  retryPending_ = true;
  co_await engine::WaitRealtime(kRetrySeconds);
  // Cleared before the new fetch starts, so that if this one fails too, FetchComplete can start
  // the next wait.
  retryPending_ = false;
  InitializeRemoteConfig();
}

void RemoteConfigManager::OnConfigUpdated(const engine::ConfigUpdate& update) {
  if (!update.error.empty()) {
    engine::Log::Error("Remote Config: Error occurred while listening: " + update.error);
    return;
  }
  std::string keys;
  // The separator goes before every key but the first: "a" and "b" give "a, b", and an empty list
  // gives an empty string.
  for (std::size_t i = 0; i < update.updatedKeys.size(); ++i) keys += (i ? ", " : "") + update.updatedKeys[i];
  Log("Remote Config: Updated keys: " + keys);
  engine::Ref<RemoteConfigManager> self(this);
  // As after a fetch, the new values are activated first and announced from the callback.
  engine::RemoteConfigClient::DefaultInstance().ActivateAsync([self](bool) {
    if (!self) return;
    self->Log("Remote Config: Remote data updated and ready for use...");
    engine::PreferenceStore::Instance().SetInt(FirebaseRemoteConfigPref, 1);
    FirebaseRemoteConfigUpdatedEvent.Invoke(self->_remoteConfig);
  });
}

bool RemoteConfigManager::LoadSettings(const std::string& path, const std::string& contentDir, std::string* error) {
  engine::DataReader r(path);
  auto doc = r.LoadFile(path);
  if (doc && !doc->IsObject()) r.Error("", "expected an object");
  if (doc && doc->IsObject()) {
    enableRemoteConfigLogs = r.OptBool(*doc, "enableRemoteConfigLogs", "", enableRemoteConfigLogs);
    auto& client = engine::RemoteConfigClient::DefaultInstance();
    auto& s = client.settings();
    // Uses the current setting as the default for a missing key. A value outside lo to hi goes to
    // CheckRange and is not stored: with pollSeconds, 0 leaves the old interval in place while 1
    // is accepted. Valid entries are stored even if another one is rejected.
    auto number = [&](const char* key, double lo, double hi, double& into) {
      const double v = r.OptNumber(*doc, key, "", into);
      if (v >= lo && v <= hi)
        into = v;
      else
        r.CheckRange(v, lo, hi, key);
    };
    number("timeoutSeconds", 0.1, 120, s.timeoutSeconds);
    number("pollSeconds", 1, 86400, s.pollSeconds);
    std::string source = r.OptString(*doc, "source", "", "");
    // Only a relative path without "://" is joined to the content folder: "values.json" with the
    // folder "content" names the file values.json inside content, while an absolute path or a URL
    // passes through unchanged.
    if (!source.empty() && source.find("://") == std::string::npos && std::filesystem::path(source).is_relative())
      source = (std::filesystem::path(contentDir) / source).string();
    // An absent or empty source leaves the client's present source alone.
    if (!source.empty()) client.SetSource(source);
  }
  if (r.ok()) return true;
  engine::Log::Error("Remote config settings: " + r.ErrorText());
  if (error) *error = r.ErrorText();
  return false;
}
