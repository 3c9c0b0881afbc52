#pragma once
// The studio's remote-configuration component: once analytics is up it fetches and activates the
// remote values, retries every 60 s of real time while fetching fails, listens for live updates
// and announces every load attempt through a static event.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/services/RemoteConfigClient.h"

class RemoteConfigManager : public engine::Behaviour {
  TOVI_COMPONENT(RemoteConfigManager)

 public:
  static constexpr const char* FirebaseRemoteConfigPref = "FirebaseRemoteConfig";
  static constexpr double kRetrySeconds = 60.0;

  // Raised after every fetch attempt: the client, or null when no values were ever activated.
  static inline engine::Event<engine::RemoteConfigClient*> FirebaseRemoteConfigLoadedEvent;
  // Raised after a live update was activated.
  static inline engine::Event<engine::RemoteConfigClient*> FirebaseRemoteConfigUpdatedEvent;
  static inline engine::Ref<RemoteConfigManager> instance;

  engine::RemoteConfigClient* _remoteConfig = nullptr;
  bool enableRemoteConfigLogs = true;

  void Awake() override;
  void OnDestroy() override;

  void InitializeRemoteConfig();
  void FetchDataAsync();
  void FetchComplete(const engine::FetchTask& task);
  void Log(std::string_view msg) const;

  // Reads content/remoteconfig.json: the logs switch and the client's source, timeout and
  // polling interval (a relative source is taken from the content folder). On a bad file logs
  // and returns the problems, keeping defaults.
  bool LoadSettings(const std::string& path, const std::string& contentDir, std::string* error = nullptr);

  bool retryPending() const { return retryPending_; }

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("enableRemoteConfigLogs", enableRemoteConfigLogs);
  }

 private:
  engine::Coroutine RetryLater();
  void OnConfigUpdated(const engine::ConfigUpdate& update);

  engine::ListenerToken initToken_ = 0;
  engine::ListenerToken updateToken_ = 0;
  bool listening_ = false;
  bool retryPending_ = false;
};
